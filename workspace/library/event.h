#pragma once

#include <variant>

#include "api/ids.h"

namespace api::pages {
struct Page;
}  // namespace api::pages
namespace api::projects {
struct Project;
}  // namespace api::projects

// What the library tells the workspace; the kinds are defined with the library (library.h).
namespace workspace::library {

using api::pages::Page;
using api::pages::PageId;
using api::projects::Project;
using api::projects::ProjectId;

struct PageChosen;
struct PageMissing;
struct ListingFailed;
struct SessionEnded;
using LibraryEvent = std::variant<PageChosen, PageMissing, ListingFailed, SessionEnded>;

}  // namespace workspace::library
