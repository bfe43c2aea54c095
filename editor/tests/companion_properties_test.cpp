#include <random>

#include <gtest/gtest.h>

#include "editor/tests/notation.h"
#include "editor/tests/random_companion.h"

namespace {

// The companion's changes over random pages, with passages, texts, formats (links to any address)
// and placements at random: whole or refused, the page given untouched, every page built readable.
TEST(CompanionProperties, HoldOverRandomPagesAndRequests)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 generator(seed);
        editor::random_page::Source const next = [&](std::uint32_t bound) {
            return bound == 0 ? 0u : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
        };
        document::Document doc = editor::random_page::page(next);
        for (int step = 0; step < 12; ++step) {
            std::string const before = editor::notation::print(doc);
            auto const outcome = editor::random_companion::run_change(doc, next);
            ASSERT_TRUE(outcome.broken.empty())
                << "seed " << seed << ", step " << step << ", " << outcome.command << ": " << outcome.broken << "\n"
                << before;
        }
    }
}

}  // namespace
