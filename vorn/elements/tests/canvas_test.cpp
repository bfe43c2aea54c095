// The canvas element's paint.

#include <gtest/gtest.h>

#include "vorn/elements/canvas.h"
#include "vorn/elements/tests/element_frame.h"

namespace vorn::testing {
namespace {

// Adds the gtest fixture to `ElementFrame`, from which the tests take `draw` and `window`.
class CanvasTest : public ::testing::Test, public ElementFrame {};

TEST_F(CanvasTest, PaintsBetweenItsBackgroundAndItsBorder)
{
    Hsla const blue{0.6f, 1.0f, 0.5f, 1.0f};
    Hsla const green{0.3f, 1.0f, 0.5f, 1.0f};
    // Empty until the prepaint callback runs, so a callback that was skipped can't pass for one
    // given zero bounds.
    std::optional<Bounds<Pixels>> prepainted;
    int painted = 0;
    draw(std::move(canvas(
                       [&](Bounds<Pixels> bounds, Window&, App&) {
                           prepainted = bounds;
                           // This value is handed on to the paint callback as `value`, which is
                           // how state made in prepaint reaches paint.
                           return 7;
                       },
                       [&](Bounds<Pixels> bounds, int value, Window& window, App&) {
                           EXPECT_EQ(value, 7);
                           ++painted;
                           // Covers the whole element, so only the paint order tells it from the
                           // background: quad 0 is blue, quad 1 green.
                           window.paint_quad(PaintQuad{.background = solid_background(green), .bounds = bounds});
                       }))
             .w(px(40))
             .h(px(30))
             .bg(blue)
             .rounded(px(4))
             .border(px(1))
             .border_color(black()));
    // The bounds are the full 40 by 30; the 1 pixel border is not taken off.
    EXPECT_EQ(prepainted, (Bounds<Pixels>{{px(0), px(0)}, {px(40), px(30)}}));
    EXPECT_EQ(painted, 1);
    std::vector<Quad> const& quads = window.scene().quads();
    // The background, the callback's quad, then the border (the window paints a hollow border as
    // four strips).
    ASSERT_GE(quads.size(), 3u);
    EXPECT_EQ(quads[0].background, solid_background(blue));
    EXPECT_EQ(quads[1].background, solid_background(green));
    // The number of border quads is left open; each one after the first two must be black.
    for (std::size_t i = 2; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].border_color, black()) << i;
    }
}

TEST_F(CanvasTest, ATransparentBackgroundOrBorderIsNotPainted)
{
    // The paint callback is empty, so a quad found in the scene could come only from the
    // background or border.
    draw(std::move(canvas([](Bounds<Pixels>, Window&, App&) { return 0; }, [](Bounds<Pixels>, int, Window&, App&) {}))
             .w(px(10))
             .h(px(10))
             .bg(transparent_black())
             .border(px(1))
             .border_color(transparent_black()));
    EXPECT_TRUE(window.scene().quads().empty());
}

}  // namespace
}  // namespace vorn::testing
