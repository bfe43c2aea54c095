// A div's state styles: hover, group hover, active and focus.

#include "vorn/elements/tests/div_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn::testing {
namespace {

// Adds a green background to whatever refinement it is handed, so green in a frame means that the
// hover or group hover style applied.
auto hovered_green = [](StyleRefinement s) { return std::move(s).refined(background(green)); };

// A 100x100 div at the window's corner, gray unless a state's style applies.
Div square(Div d) { return std::move(d).w(px(100)).h(px(100)).bg(gray); }

TEST(DivStyle, HoverFollowsThePointerAndStopsAfterAKey)
{
    // Unlike the div without an id in the next test, this one is repainted after a pointer move
    // with no draw() in between.
    DivFixture f([](Window&, App&) { return div().size_full().child(square(div().id("a")).hover(hovered_green)); });
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    f.move(50, 50);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);

    // A key makes the keyboard the modality: hover styles stop applying.
    f.key_down("a");
    // The moves in this test need no explicit draw, but the key does: the check has to read a
    // frame painted after it.
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    // From (50, 50) to (60, 60) the pointer stays inside the square, so what brings the green back
    // is the return to pointer input and not a new element under the pointer.
    f.move(60, 60);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);
    f.move(300, 300);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
}

TEST(DivStyle, ADivWithoutAnIdFollowsTheLiveHitTestInPaint)
{
    DivFixture f([](Window&, App&) { return div().size_full().child(square(div()).hover(hovered_green)); });
    f.move(50, 50);
    // No element state notifies the view, but the next frame paints with the live hit test.
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);
}

TEST(DivStyle, TouchHoversNothingNotEvenTheCapturedHitbox)
{
    DivFixture f([](Window&, App&) { return div().size_full().child(square(div().id("a")).hover(hovered_green)); });
    f.move(50, 50);
    // Captures the first hitbox under the pointer, which is why the move to (50, 50) comes first:
    // front() needs a hit test that found something.
    f.with_window([](Window& window, App&) { window.input()->capture_pointer(window.input()->pointer_hit_test().ids.front()); });
    f.dispatch(TouchEvent{1, {px(50), px(50)}, std::nullopt, TouchPhase::Started});
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    // Ends the touch under the same id, 1, that started it, then moves the clock on by a second.
    f.dispatch(TouchEvent{1, {px(50), px(50)}, std::nullopt, TouchPhase::Ended});
    f.advance(std::chrono::seconds(1));
}

TEST(DivStyle, GroupHoverAppliesWhileTheNamedAncestorIsHovered)
{
    // The name given to group() is what group_hover() looks up. The card covers 200x200 and the
    // icon its top left 100x100, so (150, 150) is inside the card and outside the icon, while the
    // checks read the icon's box.
    DivFixture f([](Window&, App&) {
        return div().size_full().child(
            div().id("card").group("card").w(px(200)).h(px(200)).child(
                square(div().id("icon")).group_hover("card", hovered_green)));
    });
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    // Over the card but not over the icon.
    f.move(150, 150);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);
    f.move(300, 300);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
}

TEST(DivStyle, ActiveAppliesWhilePressedAndGroupActiveWhileTheGroupIsPressed)
{
    // In the flex row the button spans x 0 to 100 and the label x 100 to 200. A press at (50, 50)
    // is therefore on the button and in the row but not on the label, which can turn blue only
    // through its group.
    DivFixture f([](Window&, App&) {
        return div().size_full().child(
            div().id("row").group("row").w(px(200)).h(px(100)).flex().child(
                square(div().id("button")).cursor_pointer().active([](StyleRefinement s) { return std::move(s).refined(background(red)); })).child(
                square(div().id("label")).cursor_pointer().group_active("row", [](StyleRefinement s) { return std::move(s).refined(background(blue)); })));
    });
    f.move(50, 50);
    f.press(50, 50);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), red);
    EXPECT_EQ(f.background_at(box(100, 0, 100, 100)), blue);
    f.release(50, 50);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    EXPECT_EQ(f.background_at(box(100, 0, 100, 100)), gray);
}

TEST(DivStyle, FocusStylesAndFocusVisibleOnlyAfterAKey)
{
    // Declared before the fixture because the render closure holds it by reference and fills it on
    // the first render. Later frames track that same handle; a new one for each frame would lose
    // the focus between them.
    std::optional<FocusHandle> handle;
    DivFixture f([&](Window&, App& app) {
        if (!handle) {
            handle = app.focus_handle();
        }
        return div().size_full().child(
            div().id("outer").w(px(200)).h(px(200)).in_focus([](StyleRefinement s) { return std::move(s).refined(background(blue)); }).child(
                square(div().id("field"))
                    .track_focus(*handle)
                    .focus([](StyleRefinement s) { return std::move(s).refined(background(green)); })
                    .focus_visible([](StyleRefinement s) { return std::move(s).refined(background(red)); })));
    });
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    // A press focuses it: the focus style, not the focus-visible one.
    f.move(50, 50);
    f.press(50, 50);
    f.release(50, 50);
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);
    // Shift types nothing and moves no focus. It only makes the keyboard the last input, which is
    // enough for the red focus-visible style to win over the green focus style.
    f.key_down("shift");
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), red);
}

TEST(DivStyle, HoverStylesWaitWhileADragIsActive)
{
    DivFixture f([](Window&, App&) { return div().size_full().child(square(div().id("a")).hover(hovered_green)); });
    // Puts a drag with an int payload straight into the app instead of performing one with the
    // pointer. The move that follows would turn the square green if no drag were active, as in the
    // first test.
    f.cx.update([](App& app) { app.active_drag = AnyDrag::of(std::make_shared<int>(1)); });
    f.move(50, 50);
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
}

TEST(DivStyle, DragOverStylesAreGatedByCanDrop)
{
    // Read by reference each time can_drop is asked, so the test can change the answer between
    // frames without building a new view.
    bool accept = false;
    DivFixture f([&](Window&, App&) {
        return div().size_full().child(square(div().id("target"))
                                           .drag_over<int>([](int const&, Window&, App&) { return background(green); })
                                           .can_drop([&](void const*, Window&, App&) { return accept; }));
    });
    f.cx.update([](App& app) { app.active_drag = AnyDrag::of(std::make_shared<int>(1)); });
    f.move(50, 50);
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), gray);
    // The pointer and the drag stay as they were, so the second draw turns green only because the
    // predicate is asked again.
    accept = true;
    f.draw();
    EXPECT_EQ(f.background_at(box(0, 0, 100, 100)), green);
}

}  // namespace
}  // namespace vorn::testing
