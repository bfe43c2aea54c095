// Counting windows in simple full screen.

#include <gtest/gtest.h>

#include "vorn/platform/simple_fullscreen.h"

namespace vorn {
namespace {

TEST(SimpleFullscreenCount, TheFirstToEnterSavesAndTheLastToLeaveRestores)
{
    SimpleFullscreenCount count;
    EXPECT_FALSE(count.leave());  // nothing counted: nothing to put back
    EXPECT_TRUE(count.enter());
    EXPECT_FALSE(count.enter());
    EXPECT_EQ(count.windows(), 2u);
    EXPECT_FALSE(count.leave());  // the first to leave keeps the change
    EXPECT_TRUE(count.leave());   // the second puts it back
    EXPECT_EQ(count.windows(), 0u);
    EXPECT_FALSE(count.leave());
    EXPECT_TRUE(count.enter());  // and the next window saves afresh
}

}  // namespace
}  // namespace vorn
