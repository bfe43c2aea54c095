// The companion's changes over random pages.

#include <gtest/gtest.h>

#include "editor/tests/random_companion.h"
#include "editor/tests/random_runs.h"

namespace {

// The companion's changes over random pages, with passages, texts, formats (links to any address)
// and placements at random: whole or refused, the page given untouched, every page built readable.
TEST(CompanionProperties, HoldOverRandomPagesAndRequests)
{
    editor::random_page::hold_over_random_pages(editor::random_companion::run_change);
}

}  // namespace
