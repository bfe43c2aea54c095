#pragma once

#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "editor/tests/notation.h"
#include "editor/tests/random_page.h"

namespace editor::random_page {

// Runs `run` twelve steps over each of 300 seeded random pages, and fails at the first broken
// outcome with its seed, step and command and the page it was given.
inline void hold_over_random_pages(std::function<Outcome(document::Document&, Source const&)> const& run)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 generator(seed);
        Source const next = [&](std::uint32_t bound) {
            return bound == 0 ? 0u : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
        };
        document::Document doc = page(next);
        for (int step = 0; step < 12; ++step) {
            std::string const before = notation::print(doc);
            auto const outcome = run(doc, next);
            ASSERT_TRUE(outcome.broken.empty())
                << "seed " << seed << ", step " << step << ", " << outcome.command << ": " << outcome.broken << "\n"
                << before;
        }
    }
}

}  // namespace editor::random_page
