#pragma once

#include <cstdint>

#include "util/module.h"

// The table of the tests' own module.
struct Probe {
    static constexpr std::uint32_t version = 3;
    util::module::Header header;
    int (*twice)(int);
};
