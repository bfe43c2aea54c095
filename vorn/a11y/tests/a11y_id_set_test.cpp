// The set of a frame's node ids: what a clear leaves, and what growing keeps.

#include <gtest/gtest.h>

#include <cstdint>

#include "vorn/a11y/a11y_node.h"

namespace vorn {
namespace {

TEST(A11yIdSet, HoldsEachIdOnceUntilCleared)
{
    A11yIdSet ids;
    EXPECT_FALSE(ids.contains(7));
    EXPECT_TRUE(ids.insert(7));
    EXPECT_FALSE(ids.insert(7));
    EXPECT_TRUE(ids.contains(7));
    // 0 is an id like any other, though an empty slot holds it too.
    EXPECT_FALSE(ids.contains(0));
    EXPECT_TRUE(ids.insert(0));
    EXPECT_TRUE(ids.contains(0));

    ids.clear();
    EXPECT_FALSE(ids.contains(7));
    EXPECT_FALSE(ids.contains(0));
    EXPECT_TRUE(ids.insert(7));
}

// Ids that fall on one slot, more than the first slots hold, and a clear between frames of them:
// every id of this frame found, none of the last.
TEST(A11yIdSet, KeepsEveryIdAcrossGrowingAndFrames)
{
    A11yIdSet ids;
    for (std::uint64_t frame = 0; frame < 3; ++frame) {
        ids.clear();
        std::uint64_t const first = frame * 10'000;
        for (std::uint64_t i = 0; i < 1'000; ++i) {
            // Multiples of a high power of two: a plain mask of the low bits would put all on one slot.
            ASSERT_TRUE(ids.insert((first + i) << 40)) << frame << " " << i;
        }
        for (std::uint64_t i = 0; i < 1'000; ++i) {
            ASSERT_TRUE(ids.contains((first + i) << 40));
            ASSERT_FALSE(ids.insert((first + i) << 40));
        }
        if (frame > 0) {
            EXPECT_FALSE(ids.contains((first - 10'000) << 40));
            EXPECT_FALSE(ids.contains((first - 10'000 + 999) << 40));
        }
    }
}

}  // namespace
}  // namespace vorn
