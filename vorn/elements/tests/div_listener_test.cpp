// A div's clicks, drops, focus, hover and presses outside.

#include "vorn/elements/tests/div_fixture.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window_input/window_input.h"

namespace vorn::testing {
namespace {

// Keeps the two kinds of listener apart, so a click that reaches the wrong one shows up.
struct Clicks {
    std::vector<ClickEvent> primary;
    std::vector<ClickEvent> aux;
};

// The payload of the drags here; drop listeners are chosen by this type.
struct Dragged {
    int value = 0;
};

// The preview a drag shows under the pointer.
struct Preview {
    Div render(Window&, Context<Preview>&) { return div().w(px(30)).h(px(20)).bg(blue); }
};

TEST(DivClicks, APressAndReleaseOverTheDivClickUnlessTheyMovedIntoADrag)
{
    Clicks clicks;
    std::optional<Entity<Preview>> preview;
    DivFixture f([&](Window&, App& app) {
        // Made once and kept across builds, so each frame of the drag shows the same preview view.
        if (!preview) {
            preview = app.new_entity<Preview>();
        }
        return div().size_full().child(
            div().id("button").w(px(100)).h(px(100))
                .on_click([&](ClickEvent const& e, Window&, App&) { clicks.primary.push_back(e); })
                .on_drag(std::make_shared<Dragged>(Dragged{7}),
                         [&](Dragged const&, Point<Pixels>, Window&, App&) { return AnyView(*preview); }));
    });

    // Moving exactly 2 pixels still clicks.
    f.move(10, 10);
    f.press(10, 10);
    f.move(12, 10);
    f.release(12, 10);
    // Must hold before element 0 is read below.
    ASSERT_EQ(clicks.primary.size(), 1u);
    auto const& click = std::get<MouseClickEvent>(clicks.primary[0].event);
    // The click keeps both events, so the listener can see that the pointer moved between them.
    EXPECT_EQ(click.down.position, (Point<Pixels>{px(10), px(10)}));
    EXPECT_EQ(click.up.position, (Point<Pixels>{px(12), px(10)}));

    // Press inside, release outside: no click.
    f.press(10, 10);
    // Leaves the div by far more than 2 pixels with the button down. The release is over empty
    // space, so the count stays at 1.
    f.move(300, 300);
    f.release(300, 300);
    EXPECT_EQ(clicks.primary.size(), 1u);

    // Moving further starts the drag, with the pointer's offset in the div; no click follows.
    f.move(20, 20);
    f.press(20, 20);
    // Three pixels from the press is past the limit of 2, so this move begins the drag.
    f.move(23, 20);
    bool const dragging = f.cx.update([](App& app) { return app.active_drag.has_value(); });
    ASSERT_TRUE(dragging);
    f.cx.update([](App& app) {
        EXPECT_EQ(app.active_drag->value_as<Dragged>()->value, 7);
        // The div lies at the window's origin, so the offset equals the pointer's position when
        // the drag began, not the (20, 20) of the press.
        EXPECT_EQ(app.active_drag->cursor_offset, (Point<Pixels>{px(23), px(20)}));
    });
    // The preview is drawn above the content, held where it was picked up, and follows the pointer.
    EXPECT_EQ(f.background_at(box(0, 0, 30, 20)), blue);
    // The preview's corner is the pointer less the offset: (60 - 23, 45 - 20) = (37, 25).
    f.move(60, 45);
    EXPECT_EQ(f.background_at(box(37, 25, 30, 20)), blue);
    f.release(60, 45);
    // The release is still over the div, but it ends the drag and makes no second click.
    EXPECT_EQ(clicks.primary.size(), 1u);
    EXPECT_FALSE(f.background_at(box(37, 25, 30, 20))) << "the preview goes with the drag";
}

TEST(DivClicks, OtherButtonsClickOnlyAuxListeners)
{
    Clicks clicks;
    // Read on each build, so a change takes effect only with the next draw.
    bool with_aux = false;
    DivFixture f([&](Window&, App&) {
        Div button = div().id("button").w(px(100)).h(px(100)).on_click(
            [&](ClickEvent const& e, Window&, App&) { clicks.primary.push_back(e); });
        if (with_aux) {
            button = std::move(button).on_aux_click([&](ClickEvent const& e, Window&, App&) { clicks.aux.push_back(e); });
        }
        return div().size_full().child(std::move(button));
    });
    f.move(10, 10);
    f.press(10, 10, MouseButton::right());
    f.release(10, 10, MouseButton::right());
    // A primary listener alone doesn't hear the right button.
    EXPECT_TRUE(clicks.primary.empty());

    with_aux = true;
    // Builds the div again, this time with the aux listener.
    f.draw();
    f.press(10, 10, MouseButton::right());
    f.release(10, 10, MouseButton::right());
    // Having an aux listener doesn't send the right click to the primary one as well.
    EXPECT_TRUE(clicks.primary.empty());
    EXPECT_EQ(clicks.aux.size(), 1u);
}

TEST(DivClicks, EnterOrSpaceOnTheFocusedDivClicksWithinOneFocus)
{
    Clicks clicks;
    std::optional<FocusHandle> button_focus;
    std::optional<FocusHandle> other_focus;
    DivFixture f([&](Window&, App& app) {
        // Both handles are made once. New ones on every build would drop the focus and break the
        // comparison across frames.
        if (!button_focus) {
            button_focus = app.focus_handle();
            other_focus = app.focus_handle();
        }
        return div().size_full().child(
            div().id("button").w(px(100)).h(px(100)).track_focus(*button_focus).on_click(
                [&](ClickEvent const& e, Window&, App&) { clicks.primary.push_back(e); })).child(
            div().id("other").w(px(100)).h(px(100)).track_focus(*other_focus));
    });
    f.with_window([&](Window& window, App& app) { window.input()->focus(*button_focus, app); });
    // A frame with the focus in place is drawn before the keys are sent.
    f.draw();

    f.key_down("enter");
    f.key_up("enter");
    ASSERT_EQ(clicks.primary.size(), 1u);
    EXPECT_TRUE(clicks.primary[0].is_keyboard());
    // A click by key has no pointer position, so it carries the div's bounds instead.
    EXPECT_EQ(std::get<KeyboardClickEvent>(clicks.primary[0].event).bounds, box(0, 0, 100, 100));

    f.key_down("space");
    f.key_up("space");
    EXPECT_EQ(clicks.primary.size(), 2u);

    // With a modifier it is no click.
    f.key_down("shift-enter");
    f.key_up("shift-enter");
    EXPECT_EQ(clicks.primary.size(), 2u);

    // Focus moves away and back between the press and the release: no click.
    f.key_down("enter");
    // Both changes happen in one update with no frame between them. At the release the button has
    // the focus again, but it is a later focus than the one in which the key went down.
    f.with_window([&](Window& window, App& app) {
        window.input()->focus(*other_focus, app);
        window.input()->focus(*button_focus, app);
    });
    f.draw();
    f.key_up("enter");
    // Still the clicks from enter and space alone.
    EXPECT_EQ(clicks.primary.size(), 2u);
}

TEST(DivFocus, ThePressedInnerDivTakesTheFocusNotItsAncestor)
{
    std::optional<FocusHandle> outer;
    std::optional<FocusHandle> inner;
    DivFixture f([&](Window&, App& app) {
        if (!outer) {
            outer = app.focus_handle();
            inner = app.focus_handle();
        }
        return div().size_full().child(
            div().id("outer").w(px(200)).h(px(200)).track_focus(*outer).child(
                div().id("inner").w(px(100)).h(px(100)).track_focus(*inner)));
    });
    f.move(50, 50);
    f.press(50, 50);
    // (50, 50) lies in both divs, and the outer one also tracks a focus, yet the press stops at
    // the innermost.
    EXPECT_EQ(f.with_window([](Window& w, App&) { return w.focused(); }), inner->id());
    f.release(50, 50);
    f.move(150, 150);
    // Outside the inner 100 by 100 but inside the outer 200 by 200, so the ancestor can take the
    // focus when pressed itself.
    f.press(150, 150);
    EXPECT_EQ(f.with_window([](Window& w, App&) { return w.focused(); }), outer->id());
}

TEST(DivDrop, ADroppedValueReachesTheListenerOfItsTypeWhenAccepted)
{
    std::vector<int> dropped;
    bool accept = true;
    DivFixture f([&](Window&, App&) {
        return div().size_full().child(div().id("target").w(px(100)).h(px(100))
                                           .on_drop<Dragged>([&](Dragged const& d, Window&, App&) { dropped.push_back(d.value); })
                                           .can_drop([&](void const*, Window&, App&) { return accept; }));
    });
    // Puts the drag into the application directly, so no source div or press is needed; the move
    // and release then act as its end.
    auto drop_at = [&](float x, float y, int value) {
        f.cx.update([&](App& app) { app.active_drag = AnyDrag::of(std::make_shared<Dragged>(Dragged{value})); });
        f.move(x, y);
        f.release(x, y);
    };
    drop_at(50, 50, 1);
    // Outside the 100 by 100 target: the value 2 is lost, and the drag must still end.
    drop_at(300, 300, 2);
    accept = false;
    f.draw();
    // The same place that took the value 1, so only `can_drop` can turn this one away.
    drop_at(50, 50, 3);
    EXPECT_EQ(dropped, std::vector<int>{1});
    // Every drag ended with its release.
    EXPECT_FALSE(f.cx.update([](App& app) { return app.active_drag.has_value(); }));
}

TEST(DivHover, TheHoverListenerHearsStartAndEndAndNoHoverWhilePressed)
{
    std::vector<bool> heard;
    // The click listener gives the div a press to be pending, which the middle part of the test
    // relies on.
    DivFixture f([&](Window&, App&) {
        return div().size_full().child(div().id("a").w(px(100)).h(px(100))
                                           .on_hover([&](bool hovered, Window&, App&) { heard.push_back(hovered); })
                                           .on_click([](ClickEvent const&, Window&, App&) {}));
    });
    heard.clear();  // what the fixture's pointer did before
    f.move(50, 50);
    EXPECT_EQ(heard, std::vector<bool>{true});
    // While the div's own press is pending it does not count as hovered.
    f.press(50, 50);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Hover comes back with the release itself, without the pointer moving.
    f.release(50, 50);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    // The pointer leaving the window ends the hover.
    f.dispatch(MouseExitEvent{{px(50), px(-1)}, std::nullopt, {}});
    // Each change is heard once, so the list alternates between start and end.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST(DivMouseDownOut, SilentWhileAPromptIsShown)
{
    int outside = 0;
    DivFixture f([&](Window&, App&) {
        return div().size_full().child(
            div().id("menu").w(px(100)).h(px(100)).on_mouse_down_out([&](MouseDownEvent const&, Window&, App&) { ++outside; }));
    });
    f.move(300, 300);
    // Outside the menu's 100 by 100, so this press counts.
    f.press(300, 300);
    f.release(300, 300);
    EXPECT_EQ(outside, 1);
    // A press inside the menu is not one outside it; the count stays at 1.
    f.press(50, 50);
    f.release(50, 50);
    EXPECT_EQ(outside, 1);
    f.with_window([](Window& window, App& app) {
        // Set before the prompt opens, so that its message and answer have a text system to use.
        window.set_text_system(TextSystem::create(std::make_shared<FakeTextPlatform>()));
        util::SharedString const answers[] = {"OK"};
        (void)window.prompt(PromptLevel::Info, "Saved.", std::nullopt, answers, app);
    });
    // The same press that counted above; only the open prompt differs, and the listener stays
    // silent.
    f.press(300, 300);
    EXPECT_EQ(outside, 1);
}

}  // namespace
}  // namespace vorn::testing
