#pragma once

#include <variant>
#include <vector>

#include "api/pages.h"
#include "vorn/app/app.h"

namespace workspace::library::pages {

// The known pages of a project that is not open: `Noted` pages from an earlier listing or a
// read-ahead, or a read-ahead still `Reading` (dropping the entry cancels it).
struct Noted {
    std::vector<api::pages::Page> pages;
};
struct Reading {
    vorn::Task<void> task;
};
using KnownPages = std::variant<Noted, Reading>;

}  // namespace workspace::library::pages
