// Centring bounds on a display.

#include "vorn/window/centered.h"

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace vorn {
namespace {

TEST(CenteredTest, CentresOnTheNamedDisplayElseThePrimaryOne)
{
    TestAppContext cx;
    Size<Pixels> size{px(400), px(200)};
    cx.update([&](App& app) { EXPECT_EQ(centered(std::nullopt, size, app), (Bounds<Pixels>{{}, size})); });

    Bounds<Pixels> primary{{px(0), px(0)}, {px(1000), px(800)}};
    Bounds<Pixels> second{{px(1000), px(0)}, {px(300), px(100)}};
    cx.platform().add_display(1, primary);
    cx.platform().add_display(2, second);
    cx.update([&](App& app) {
        EXPECT_EQ(centered(std::nullopt, size, app), (Bounds<Pixels>{{px(300), px(300)}, size}));
        EXPECT_EQ(centered(DisplayId{99}, size, app), (Bounds<Pixels>{{px(300), px(300)}, size}));
        // A display smaller than the size gives exactly its own bounds.
        EXPECT_EQ(centered(DisplayId{2}, size, app), second);
    });
}

}  // namespace
}  // namespace vorn
