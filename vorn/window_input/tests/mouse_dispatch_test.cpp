// Mouse dispatch and drag and drop.

#include <gtest/gtest.h>

#include "vorn/window_input/tests/input_test_window.h"

namespace vorn::input_test {
namespace {

using Log = std::vector<std::string>;

MouseDownEvent press(float x, float y, MouseButton button = MouseButton::left())
{
    return MouseDownEvent{button, {px(x), px(y)}, {}, 1, false};
}
MouseUpEvent release(float x, float y, MouseButton button = MouseButton::left())
{
    return MouseUpEvent{button, {px(x), px(y)}, {}, 1};
}
// The optional button is the one held during the move. Left out, the event is plain pointer
// movement, which the hover test uses and which the last drag case uses to show that such a move
// hands no drag out.
MouseMoveEvent move(float x, float y, std::optional<MouseButton> pressed = std::nullopt)
{
    return MouseMoveEvent{{px(x), px(y)}, pressed, {}};
}

// A clickable element: a press and a release on it while it is under the pointer make a click,
// which it handles, so nothing behind it sees the click.
void clickable(WindowInput& in, std::string name, Bounds<Pixels> bounds, Log& log,
               HitboxBehaviour behaviour = HitboxBehaviour::Normal)
{
    Hitbox const hitbox = in.insert_hitbox(bounds, whole_window, behaviour);
    // The press and release listeners are separate closures that copy their captures, so the flag
    // sits behind a shared pointer. A bool captured by value would give each listener its own
    // copy, and the release would never see the press.
    auto pressed = std::make_shared<bool>(false);
    in.on_mouse_event<MouseDownEvent>([=, &in](MouseDownEvent const&, DispatchPhase phase, Window&, App&) {
        // Listeners are called in both phases. Acting in the bubble phase alone lets an element in
        // front act first and stop the event before this one hears of it.
        if (phase == DispatchPhase::Bubble && hitbox.under_pointer(in)) {
            *pressed = true;
        }
    });
    in.on_mouse_event<MouseUpEvent>([=, &in, &log](MouseUpEvent const&, DispatchPhase phase, Window&, App& app) {
        // The order of the tests matters. The exchange clears the flag on a bubbling release
        // before the hitbox is checked, so a release elsewhere also ends the press. Press at (110,
        // 110) and release at (600, 500): the flag goes from true to false, the hitbox test fails
        // and nothing is logged.
        if (phase == DispatchPhase::Bubble && std::exchange(*pressed, false) && hitbox.under_pointer(in)) {
            log.push_back(name + " clicked");
            app.stop_propagation();
        }
    });
}

// The panel is inserted first and so lies behind the button. The point (110, 110) is inside both,
// since the button spans x 100 to 150 and y 100 to 120. The press listeners never stop the event,
// so both elements note the press, and it is the button's stop during the release that keeps the
// panel from clicking.
TEST(MouseDispatchTest, AClickReachesTheTopmostListenerOnly)
{
    InputFixture f;
    Log log;
    f.paint([&](InputTestWindow& window, App&) {
        clickable(window.in(), "panel", box(0, 0, 400, 400), log);
        clickable(window.in(), "button", box(100, 100, 50, 20), log);
    });
    f.dispatch(press(110, 110));
    DispatchEventResult const clicked = f.dispatch(release(110, 110));
    EXPECT_EQ(log, Log{"button clicked"});
    EXPECT_FALSE(clicked.propagate);

    log.clear();
    f.dispatch(press(10, 10));
    f.dispatch(release(10, 10));
    EXPECT_EQ(log, Log{"panel clicked"});

    log.clear();
    f.dispatch(press(110, 110));
    // The point (600, 500) is outside the panel as well as the button, so neither element can turn
    // this release into a click.
    f.dispatch(release(600, 500));
    EXPECT_EQ(log, Log{}) << "a release outside makes no click";
}

TEST(MouseDispatchTest, CaptureRunsBackToFrontThenBubbleFrontToBack)
{
    InputFixture f;
    Log log;
    // The listeners hold this by reference and read it while dispatching, so one paint serves all
    // the cases and each case only changes the value.
    std::optional<std::string> stopper;
    f.paint([&](InputTestWindow& window, App&) {
        for (std::string name : {"back", "front"}) {
            window.in().insert_hitbox(box(0, 0, 100, 100), whole_window, HitboxBehaviour::Normal);
            // The name is copied because the loop variable is gone by the time a press is
            // dispatched, while the log and the stopper live as long as the test.
            window.in().on_mouse_event<MouseDownEvent>([&, name](MouseDownEvent const&, DispatchPhase phase, Window&, App& app) {
                std::string const entry = name + (phase == DispatchPhase::Capture ? " capture" : " bubble");
                log.push_back(entry);
                // An empty optional compares unequal to every string, so the case without a
                // stopper lets the event run through all four calls.
                if (stopper == entry) {
                    app.stop_propagation();
                }
            });
            // No expected log holds an "up" entry, so a press that wrongly reached listeners for
            // another event type would fail the comparison.
            window.in().on_mouse_event<MouseUpEvent>([&, name](MouseUpEvent const&, DispatchPhase, Window&, App&) {
                log.push_back(name + " up");
            });
        }
    });
    struct Case {
        std::optional<std::string> stopper;
        Log log;
    };
    // A stop ends the current phase and what follows it. Stopping at "back capture" leaves one
    // entry of four, as the front listener and the whole bubble phase are skipped, while stopping
    // at "front bubble" leaves three.
    Case const cases[] = {
        {std::nullopt, {"back capture", "front capture", "front bubble", "back bubble"}},
        {"back capture", {"back capture"}},
        {"front bubble", {"back capture", "front capture", "front bubble"}},
    };
    for (auto const& c : cases) {
        stopper = c.stopper;
        log.clear();
        f.dispatch(press(5, 5));
        EXPECT_EQ(log, c.log) << c.stopper.value_or("nothing stops");
    }
}

TEST(MouseDispatchTest, HoverFollowsThePointerAndHidesWhileTyping)
{
    InputFixture f;
    // The hitbox is made inside the paint callback but queried after it, so it is carried out
    // through this optional. It must be filled before the hovered helper dereferences it.
    std::optional<Hitbox> button;
    f.paint([&](InputTestWindow& window, App&) {
        button = window.in().insert_hitbox(box(10, 10, 20, 20), whole_window, HitboxBehaviour::Normal);
        window.in().set_cursor_style(CursorStyle::PointingHand, button->id);
    });
    auto hovered = [&] {
        return f.with_window([&](InputTestWindow& window, App&) { return button->under_pointer(window.in()); });
    };
    f.dispatch(move(15, 15));
    EXPECT_TRUE(hovered());
    EXPECT_EQ(f.platform->cursor_style, CursorStyle::PointingHand);
    // The pointer still rests at (15, 15), inside the box that spans 10 to 30 both ways. Hover is
    // lost through the switch to the keyboard alone, and the next mouse move brings it back.
    f.type("a");
    EXPECT_FALSE(hovered()) << "keyboard input hides hover";
    // The exit event carries (500, 500), yet the stored position is expected to stay at (15, 15),
    // so an exit must not be handled like a move.
    f.dispatch(MouseExitEvent{{px(500), px(500)}, std::nullopt, {}});
    EXPECT_FALSE(hovered()) << "leaving the window changes neither position nor modality";
    EXPECT_EQ(f.with_window([](InputTestWindow& w, App&) { return w.in().mouse_position(); }), (Point<Pixels>{px(15), px(15)}));
    f.dispatch(move(16, 16));
    EXPECT_TRUE(hovered());
    f.dispatch(move(50, 50));
    EXPECT_FALSE(hovered());
    EXPECT_EQ(f.platform->cursor_style, CursorStyle::Arrow);
}

// Drag-and-drop: a drop target that takes dragged files, and an element whose own drag can leave
// the window as files.
struct DropFixture : InputFixture {
    Log dropped;
    int builder_calls = 0;

    DropFixture()
    {
        paint([this](InputTestWindow& window, App&) {
            Hitbox const target = window.in().insert_hitbox(box(0, 0, 400, 400), whole_window, HitboxBehaviour::Normal);
            // The listener runs after the paint callback has returned, so it copies this pointer
            // and the hitbox instead of referring to the callback's locals.
            WindowInput* in = &window.in();
            // Dropped files are recorded here too, although the tests send them as a file drop
            // event: a drop reaches elements as a mouse release with the files as the active drag.
            window.in().on_mouse_event<MouseUpEvent>([this, target, in](MouseUpEvent const&, DispatchPhase phase, Window&, App& app) {
                if (phase != DispatchPhase::Bubble || !app.active_drag || !target.under_pointer(*in)) {
                    return;
                }
                // The value lookup yields null when the drag carries another type, which is how
                // files from outside are told apart from the fixture's own string drag.
                if (auto const* paths = app.active_drag->value_as<ExternalPaths>()) {
                    for (auto const& path : paths->paths) {
                        dropped.push_back(path.string());
                    }
                } else if (auto const* text = app.active_drag->value_as<std::string>()) {
                    dropped.push_back("internal " + *text);
                }
                app.stop_propagation();
            });
        });
    }
    // Puts a drag straight into the application state, without a press and move, so a case can
    // begin with the drag already under way. The payload builder makes one file entry and counts
    // its calls, which shows how often the drag was offered to the platform.
    void start_internal_drag()
    {
        cx.update([&](App& app) {
            AnyDrag drag = AnyDrag::of(std::make_shared<std::string>("card"));
            drag.payload_builder = std::make_shared<AnyDrag::PayloadBuilder>([this](Window&, App&) {
                ++builder_calls;
                ExternalDragPayload payload;
                payload.entries.push_back({"/tmp/card.md", false});
                return std::optional(payload);
            });
            app.active_drag = std::move(drag);
        });
    }
    // Sums up both places a drag can be: the application's active drag before the slash, the
    // platform slot after it. "holding" means the slot has the drag itself, "restored" that the
    // slot still exists but the drag has gone back, and "empty" that there is no slot.
    std::string state()
    {
        return cx.update([&](App& app) {
            std::string text = app.active_drag ? (app.active_drag->value_as<ExternalPaths>() ? "files" : "internal") : "none";
            auto const& slot = app.platform_drag();
            text += slot ? (slot->drag ? " / holding" : " / restored") : " / empty";
            return text;
        });
    }
};

TEST(DragAndDropTest, Sequences)
{
    using Drop = FileDropEvent;
    ExternalPaths const files{{"/home/w/notes.md", "/home/w/draft.md"}};
    Point<Pixels> const inside{px(50), px(50)};
    struct Step {
        // A sequence mixes file drop events with mouse moves, so a step holds either one, and
        // std::visit passes the concrete type on to dispatch.
        std::variant<FileDropEvent, MouseMoveEvent> event;
        std::string state;
    };
    struct Case {
        char const* name;
        bool internal_first;
        bool platform_accepts;
        std::vector<Step> steps;
        Log dropped;
        int builder_calls;
    };
    // In the case that leaves twice, the move to x = 900 calls the builder and the drag goes into
    // the slot. Files entering give back the internal drag rather than the files, and leaving
    // again returns it to the slot without a second builder call, hence the count of 1. The slot
    // outlives even a drop and is emptied when the session ends. After a refusal the drag stays
    // active, and the move to 901 does not offer it again.
    Case const cases[] = {
        {"files from another application are dropped",
         false, true,
         {{Drop::entered(inside, files), "files / empty"}, {Drop::updated(inside), "files / empty"}, {Drop::dropped(inside), "none / empty"}},
         {"/home/w/notes.md", "/home/w/draft.md"}, 0},
        {"files leaving again leave no drag",
         false, true,
         {{Drop::entered(inside, files), "files / empty"}, {Drop::exited(), "none / empty"}},
         {}, 0},
        {"files over an internal drag keep the internal one",
         true, true,
         {{Drop::entered(inside, files), "internal / empty"}, {Drop::dropped(inside), "none / empty"}},
         {"internal card"}, 0},
        {"an internal drag leaves, comes back, leaves and ends",
         true, true,
         {{move(900, 50, MouseButton::left()), "none / holding"},
          {Drop::entered(inside, files), "internal / restored"},
          {Drop::exited(), "none / holding"},
          {Drop::session_ended(), "none / empty"}},
         {}, 1},
        {"an internal drag handed out is dropped back in",
         true, true,
         {{move(-1, 50, MouseButton::left()), "none / holding"},
          {Drop::entered(inside, files), "internal / restored"},
          {Drop::dropped(inside), "none / restored"},
          {Drop::session_ended(), "none / empty"}},
         {"internal card"}, 1},
        {"a refused drag stays inside and is offered once",
         true, false,
         {{move(900, 50, MouseButton::left()), "internal / empty"}, {move(901, 50, MouseButton::left()), "internal / empty"}},
         {}, 1},
        {"the right button never hands a drag out",
         true, true,
         {{move(900, 50, MouseButton::right()), "internal / empty"}, {move(900, 50), "internal / empty"}},
         {}, 0},
    };
    for (auto const& c : cases) {
        // Each case gets its own fixture, since the active drag, the slot and the counters would
        // otherwise carry over.
        DropFixture f;
        // The platform's answer has to be set before the first step, because that step may already
        // offer the drag.
        f.platform->accepts_drags = c.platform_accepts;
        if (c.internal_first) {
            f.start_internal_drag();
        }
        for (auto const& step : c.steps) {
            std::visit([&](auto const& event) { f.dispatch(event); }, step.event);
            // The state is compared after each step, not just at the end, so a drag that is lost
            // and later recovered still fails.
            EXPECT_EQ(f.state(), step.state) << c.name;
        }
        EXPECT_EQ(f.dropped, c.dropped) << c.name;
        EXPECT_EQ(f.builder_calls, c.builder_calls) << c.name;
    }
    // A new fixture makes the count of 1 belong to this single enter and drop.
    DropFixture f;
    f.dispatch(Drop::entered(inside, files));
    f.dispatch(Drop::dropped(inside));
    EXPECT_EQ(f.cx.platform().activations(), 1) << "a drop brings the application to the front";
}

}  // namespace
}  // namespace vorn::input_test
