// Scrolling divs: clamps, scroll to item and the wheel.

#include "vorn/elements/tests/div_fixture.h"

namespace vorn::testing {
namespace {

// Offsets are zero or negative, since scrolling down moves the content up. On each axis the
// largest distance is content plus padding minus viewport, not less than zero, and the offset is
// held between its negative and zero.
TEST(ScrollClamp, KeepsTheOffsetBetweenMinusTheLargestDistanceAndZero)
{
    struct Case {
        char const* name;
        Point<Pixels> offset;
        Size<Pixels> content;
        Edges<Pixels> padding;
        float scale;
        Point<Pixels> clamped;
        Size<Pixels> max;
    };
    Size<Pixels> const viewport{px(100), px(100)};
    // In "padding counts" the height is 300 + 10 + 6 = 316 in a viewport of 100, so the distance
    // is 216 and -500 becomes -216. In "content shrank" the distances are 20 and 50, which pull an
    // old offset of -40, -250 back to -20, -50.
    Case const cases[] = {
        {"inside the range", {px(-10), px(-20)}, {px(150), px(300)}, {}, 1, {px(-10), px(-20)}, {px(50), px(200)}},
        {"content shrank", {px(-40), px(-250)}, {px(120), px(150)}, {}, 1, {px(-20), px(-50)}, {px(20), px(50)}},
        {"content smaller than the element", {px(-40), px(-30)}, {px(60), px(80)}, {}, 1, {px(0), px(0)}, {}},
        {"never positive", {px(15), px(5)}, {px(150), px(300)}, {}, 1, {px(0), px(0)}, {px(50), px(200)}},
        {"padding counts", {px(0), px(-500)}, {px(100), px(300)}, {px(10), px(0), px(6), px(0)}, 1, {px(0), px(-216)},
         {px(0), px(216)}},
        // 0.3 at scale 2 is 0.6 device pixels, which lands on 1 device pixel: 0.5 logical.
        {"padding on the device grid", {px(0), px(-500)}, {px(100), px(300)}, {px(0.3f), px(0), px(0), px(0)}, 2,
         {px(0), px(-200.5f)}, {px(0), px(200.5f)}},
        // A distance below a hundredth is layout noise, not room to scroll.
        {"two decimals", {px(0), px(-5)}, {px(100), px(100.004f)}, {}, 1, {px(0), px(0)}, {}},
    };
    for (Case const& c : cases) {
        // A copy, because the call clamps its argument in place as well as returning the result;
        // both are checked, along with the distance it records in the handle.
        Point<Pixels> offset = c.offset;
        ScrollHandleState handle;
        Point<Pixels> const result =
            clamp_scroll_offset(offset, &handle, {{{}, viewport}, c.content, c.padding, {Overflow::Scroll, Overflow::Scroll}, c.scale});
        EXPECT_EQ(result, c.clamped) << c.name;
        EXPECT_EQ(offset, c.clamped) << c.name;
        EXPECT_EQ(handle.max_offset, c.max) << c.name;
    }
}

TEST(ScrollClamp, ScrollToBottomMovesToTheEndOnceAndStillClampsHorizontally)
{
    ScrollHandleState handle;
    handle.scroll_to_bottom = true;
    Point<Pixels> offset{px(-90), px(0)};
    ScrollClampInput const input{{{}, {px(100), px(100)}}, {px(150), px(400)}, {}, {Overflow::Scroll, Overflow::Scroll}, 1};
    clamp_scroll_offset(offset, &handle, input);
    // Across, -90 is clamped to 100 - 150 = -50; down, the request moves to 100 - 400 = -300. The
    // request is cleared as it is served, so the second call leaves -10 alone. Were it kept, the
    // user could not scroll away from the end.
    EXPECT_EQ(offset, (Point<Pixels>{px(-50), px(-300)}));
    EXPECT_FALSE(handle.scroll_to_bottom);
    offset.y = px(-10);
    clamp_scroll_offset(offset, &handle, input);
    EXPECT_EQ(offset.y, px(-10));
}

TEST(ScrollToItem, BringsTheRequestedChildIntoView)
{
    // A 100-high viewport at y 0; children of 40 below one another (and one of 150).
    std::vector<Bounds<Pixels>> const children{box(0, 0, 100, 40), box(0, 40, 100, 40), box(0, 200, 100, 40),
                                               box(0, 300, 100, 150)};
    struct Case {
        char const* name;
        std::size_t index;
        ScrollAlignment alignment;
        Pixels offset_before;
        Pixels offset_after;
    };
    // Nearest moves as little as it can. Child 2 ends at 240, so the offset is 100 - 240 = -140.
    // Child 3 is 150 high and cannot fit, so its top at 300 gives -300 and its start is what
    // shows. Top alignment moves even a child already in view: child 1 starts at 40, hence -40.
    Case const cases[] = {
        {"already in view stays", 1, ScrollAlignment::Nearest, px(0), px(0)},
        {"below aligns its bottom", 2, ScrollAlignment::Nearest, px(0), px(-140)},
        {"above aligns its top", 0, ScrollAlignment::Nearest, px(-140), px(0)},
        {"taller than the viewport aligns its top", 3, ScrollAlignment::Nearest, px(0), px(-300)},
        {"top alignment", 1, ScrollAlignment::Top, px(0), px(-40)},
    };
    for (Case const& c : cases) {
        ScrollHandleState state;
        state.bounds = box(0, 0, 100, 100);
        *state.offset = {px(0), c.offset_before};
        state.requested_item = {c.index, c.alignment};
        apply_requested_item(state, children, {Overflow::Visible, Overflow::Scroll});
        EXPECT_EQ(state.offset->y, c.offset_after) << c.name;
        EXPECT_FALSE(state.requested_item) << c.name;
    }

    // An index beyond the children stays pending.
    ScrollHandleState state;
    // There are four children, so index 7 names none of them; the request is left standing instead
    // of being dropped.
    state.requested_item = {7, ScrollAlignment::Nearest};
    apply_requested_item(state, children, {Overflow::Visible, Overflow::Scroll});
    EXPECT_TRUE(state.requested_item);
}

TEST(WheelMovement, FollowsTheAxesThatScroll)
{
    Point<Overflow> const both{Overflow::Scroll, Overflow::Scroll};
    Point<Overflow> const x_only{Overflow::Scroll, Overflow::Visible};
    Point<Overflow> const y_only{Overflow::Visible, Overflow::Scroll};
    struct Case {
        char const* name;
        Point<Pixels> delta;
        Point<Overflow> overflow;
        bool locked;
        bool both_axes;
        Point<Pixels> movement;
    };
    // A delta along an axis that does not scroll is carried over to the one that does, so 0, -30
    // becomes -30, 0 on a horizontal scroller unless the axis is locked. When both axes scroll,
    // the larger magnitude wins: 20 beats 5, and a tie of 10 against 10 goes to the vertical.
    Case const cases[] = {
        {"vertical wheel on a horizontal scroller", {px(0), px(-30)}, x_only, false, false, {px(-30), px(0)}},
        {"locked axis keeps it vertical", {px(0), px(-30)}, x_only, true, false, {px(0), px(0)}},
        {"horizontal delta on a vertical scroller", {px(-12), px(0)}, y_only, false, false, {px(0), px(-12)}},
        {"diagonal moves the dominant axis", {px(-5), px(-20)}, both, false, false, {px(0), px(-20)}},
        {"diagonal moves both when allowed", {px(-5), px(-20)}, both, false, true, {px(-5), px(-20)}},
        {"equal magnitudes move vertically", {px(10), px(-10)}, both, false, false, {px(0), px(-10)}},
        {"no scrolling axis", {px(10), px(-10)}, {Overflow::Visible, Overflow::Visible}, false, false, {}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(wheel_movement(c.delta, c.overflow, c.locked, c.both_axes), c.movement) << c.name;
    }
}

// A 100x100 scroller of ten 40-high rows at the window's corner.
Div scroller(ScrollHandle const& handle)
{
    Div list = div().id("list").w(px(100)).h(px(100)).overflow_y_scroll().track_scroll(handle).flex().flex_col();
    for (int i = 0; i < 10; ++i) {
        // Rows must not shrink: ten of them make 400, and squeezed into the 100-high list they
        // would leave nothing to scroll.
        list = std::move(list).child(div().h(px(40)).flex_shrink_0().bg(gray));
    }
    return list;
}

TEST(DivScrolling, TheWheelMovesTheChildrenAndTheNextFrameClamps)
{
    // Lives outside the element tree, which the callback builds anew for each frame, so the scroll
    // position survives from one frame to the next. The callback refers to it, so it is declared
    // before the fixture.
    ScrollHandle handle;
    DivFixture f([&](Window&, App&) { return div().size_full().child(scroller(handle)); });
    // Ten rows of 40 less the viewport of 100.
    EXPECT_EQ(handle.max_offset(), (Size<Pixels>{px(0), px(300)}));
    EXPECT_EQ(handle.child_bounds().size(), 10u);

    f.wheel(50, 50, ScrollDelta::in_pixels({px(0), px(-70)}));
    EXPECT_EQ(handle.offset(), (Point<Pixels>{px(0), px(-70)}));
    // The handle keeps the children's unscrolled bounds; they paint moved up by the offset.
    EXPECT_EQ(handle.child_bounds()[2].origin.y, px(80));
    // Row 2 lies at 80 unscrolled and is painted at 80 - 70 = 10.
    EXPECT_EQ(f.background_at(box(0, 10, 100, 40)), gray);

    // Lines count at the window's line height; far past the end clamps at the next frame.
    f.wheel(50, 50, ScrollDelta::in_lines({0.0f, -100.0f}));
    EXPECT_EQ(handle.offset(), (Point<Pixels>{px(0), px(-300)}));

    // Outside the scroller nothing moves.
    f.wheel(300, 300, ScrollDelta::in_pixels({px(0), px(50)}));
    EXPECT_EQ(handle.offset().y, px(-300));
}

TEST(DivScrolling, ScrollToItemAndToBottomThroughTheHandle)
{
    ScrollHandle handle;
    DivFixture f([&](Window&, App&) { return div().size_full().child(scroller(handle)); });
    // The handle only notes the request; the offset changes at the next draw, when the bounds of
    // the rows are known.
    handle.scroll_to_item(5);
    f.draw();
    // Row 5 spans 200..240: its bottom meets the viewport's bottom.
    EXPECT_EQ(handle.offset().y, px(-140));
    handle.scroll_to_bottom();
    f.draw();
    EXPECT_EQ(handle.offset().y, px(-300));
}

}  // namespace
}  // namespace vorn::testing
