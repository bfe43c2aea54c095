#pragma once

#include <cstdlib>

// A fuzz target's check: a broken promise stops the run at once, so libFuzzer keeps the input.
inline void require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}
