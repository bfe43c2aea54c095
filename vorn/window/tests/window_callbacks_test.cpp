// A window's callbacks, frame requests and throttling.

#include <gtest/gtest.h>

#include "vorn/window/frame_requests.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using testing::PlatformWindowFixture;

// Checks the frame interval rule as a plain table, then drives windows through simulated platform
// events to see when they draw, what they answer and whom they tell. The test plays the platform:
// it moves the clock by hand, sends a request or a change, and reads the counters. Renders count
// how often a view was built, draws how often a scene was handed to the platform window, so the
// two differ when a scene is presented again. A new window starts dirty, so several tests spend
// one request first to start from a clean window.
TEST(FrameThrottling, MinimumIntervalTable)
{
    struct Case {
        bool active;
        bool recent_input;
        std::optional<ThermalState> thermal;
        std::optional<Duration> idle;
        std::optional<Duration> interval;
    };
    // Heat counts only for a window that is active or has recent input, and only from Serious up.
    // An inactive window follows its idle interval alone: at Critical it gets 100 ms with one set
    // and no limit without.
    Case const cases[] = {
        {true, false, ThermalState::Nominal, 100ms, std::nullopt},
        {true, false, ThermalState::Fair, std::nullopt, std::nullopt},
        {true, false, ThermalState::Serious, std::nullopt, thermal_frame_interval},
        {true, false, ThermalState::Critical, 100ms, thermal_frame_interval},
        {true, false, std::nullopt, std::nullopt, std::nullopt},  // the thermal state could not be read
        {false, false, ThermalState::Critical, std::nullopt, std::nullopt},  // idle, without an interval
        {false, false, ThermalState::Nominal, 100ms, 100ms},
        {false, false, ThermalState::Critical, 100ms, 100ms},
        {false, true, ThermalState::Nominal, 100ms, std::nullopt},  // recent input counts as active
        {false, true, ThermalState::Critical, 100ms, thermal_frame_interval},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "active " << c.active << " input " << c.recent_input << " thermal "
                                          << (c.thermal ? int(*c.thermal) : -1));
        EXPECT_EQ(minimum_frame_interval(c.active, c.recent_input, c.thermal, c.idle), c.interval);
    }
    // The hot-window tests below step their clock around these 16.667 ms.
    EXPECT_EQ(thermal_frame_interval, 16'667'000ns);
}

TEST(FrameRequests, AForcedFrameTooSoonWhileHotIsSkippedAndTheNextOneDrawsWithForce)
{
    PlatformWindowFixture f;
    f.cx.platform().set_thermal_state(ThermalState::Critical);
    f.platform->simulate_request_frame();  // the first frame: the window starts dirty
    EXPECT_EQ(f.renders, 1);
    EXPECT_EQ(f.platform->draws, 1);

    // Only 5 ms have passed since the draw, less than the 16.667 ms a hot window must wait, so the
    // force is put off and neither counter moves.
    f.cx.advance_clock(5ms);
    EXPECT_TRUE(f.platform->simulate_request_frame({.force_render = true})) << "a skipped request asks again";
    EXPECT_EQ(f.renders, 1);
    EXPECT_EQ(f.platform->draws, 1);

    // A plain request, nothing dirty and no callbacks, is not throttled, but has nothing to do.
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.platform->draws, 1);

    // Now 5 + 17 = 22 ms have passed since the last draw. Nothing is dirty and this request has no
    // force of its own, so the second render can only come from the force kept earlier, which the
    // plain request in between must not have used up.
    f.cx.advance_clock(17ms);
    f.platform->simulate_request_frame();  // carries the skipped request's force
    EXPECT_EQ(f.renders, 2);
    EXPECT_EQ(f.platform->draws, 2);
}

TEST(FrameRequests, AChangeDrawsAtOnceEvenWhenHotAndPresentationIsNeverThrottled)
{
    PlatformWindowFixture f;
    f.cx.platform().set_thermal_state(ThermalState::Critical);
    f.platform->simulate_request_frame();
    f.cx.advance_clock(1ms);
    // The throttle holds back forced frames, not changes: the window is dirty, so it draws 1 ms
    // after the last frame although it is hot.
    f.window([](Window& w, App&) { w.refresh(); });
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.renders, 2);

    // The clock has not moved since the last draw, so force alone would be skipped here; asking
    // for presentation as well lets it through.
    f.platform->simulate_request_frame({.require_presentation = true, .force_render = true});
    EXPECT_EQ(f.renders, 3);
    EXPECT_EQ(f.platform->draws, 3);
    // Nothing dirty: presentation alone hands the last scene over again.
    f.platform->simulate_request_frame({.require_presentation = true});
    EXPECT_EQ(f.renders, 3);
    EXPECT_EQ(f.platform->draws, 4);
}

TEST(FrameRequests, AnIdleWindowDrawsForcedFramesAtMostOncePerIdleInterval)
{
    // The argument is the idle interval, which takes effect once the window is inactive.
    PlatformWindowFixture f(100ms);
    f.platform->simulate_active_status_change(false);
    f.platform->simulate_request_frame();
    // The counts below are relative to this one, whatever the window drew on its way to being
    // idle.
    int const renders = f.renders;
    // At 50 ms the forced frame is too soon and is kept; at 50 + 60 = 110 ms the interval is over
    // and a plain request draws it.
    f.cx.advance_clock(50ms);
    f.platform->simulate_request_frame({.force_render = true});
    EXPECT_EQ(f.renders, renders);
    f.cx.advance_clock(60ms);
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.renders, renders + 1);

    // Recent input lifts idle throttling.
    f.window([&](Window& w, App&) {
        // The inputs are stamped with the test dispatcher's clock, the one advance_clock moves.
        // They still count as recent 10 ms later, so the forced frame is drawn long before the 100
        // ms are over.
        for (int i = 0; i < 6; ++i) {
            w.input_rate_tracker().record_input(f.cx.dispatcher().now());
        }
    });
    f.cx.advance_clock(10ms);
    f.platform->simulate_request_frame({.force_render = true});
    EXPECT_EQ(f.renders, renders + 2);
}

TEST(FrameRequests, NextFrameCallbacksRunFirstAndAskForAnotherFrameWhileThereAreMore)
{
    PlatformWindowFixture f;
    f.platform->simulate_request_frame();
    std::vector<int> ran;
    f.window([&](Window& w, App&) {
        w.on_next_frame([&](Window& w, App&) {
            ran.push_back(1);
            // Registered while the callbacks are running, so it has to wait for the next frame. If
            // it joined the running batch, both numbers would be there after the first request,
            // and a callback that registers itself again would keep the frame from ending.
            w.on_next_frame([&](Window&, App&) { ran.push_back(2); });
        });
    });
    EXPECT_TRUE(f.platform->simulate_request_frame());
    EXPECT_EQ(ran, std::vector{1});
    // The second callback registers nothing more, so there is no reason left to ask for a frame.
    EXPECT_FALSE(f.platform->simulate_request_frame());
    EXPECT_EQ(ran, (std::vector{1, 2}));
}

// A view that asks for animation frames while it is drawn, as many as it is told.
struct Animating {
    int* renders;
    // How many more animation frames to ask for. Each render takes one off, so the animation ends
    // by itself and the window can come to rest.
    int frames = 0;
    testing::TestBox render(Window& window, Context<Animating>&)
    {
        ++*renders;
        if (frames > 0) {
            --frames;
            window.request_animation_frame();
        }
        return testing::test_box();
    }
};

// What a frame answers is the platform's only word to ask for another: a change made before the
// frame read its state is drawn by that frame, while an animation frame asked for during the build
// or a change made after it (a focus listener's) is drawn by a frame of its own.
TEST(FrameRequests, AFrameAnswersWhetherItsWindowStillHasSomethingToDraw)
{
    {
        PlatformWindowFixture f;
        EXPECT_FALSE(f.platform->simulate_request_frame()) << "the first frame draws what the window was opened with";
        EXPECT_EQ(f.renders, 1);
        // The window is clean after its first frame, so this refresh is the only reason for the
        // second render.
        f.window([](Window& w, App&) { w.refresh(); });
        EXPECT_FALSE(f.platform->simulate_request_frame()) << "a change before the frame";
        EXPECT_EQ(f.renders, 2);
        EXPECT_FALSE(f.platform->simulate_request_frame()) << "nothing asked";
        EXPECT_EQ(f.renders, 2);

        // With one frame to ask for, the first render takes the count to 0 and asks, so the
        // request answers true; the second render asks for nothing and the request answers false.
        Entity<Animating> animating = f.cx.new_entity<Animating>([&](Context<Animating>&) { return Animating{&f.renders, 1}; });
        f.window([&](Window& w, App&) {
            w.set_root(AnyView(animating));
            w.refresh();
        });
        EXPECT_TRUE(f.platform->simulate_request_frame()) << "an animation frame asked for while drawing";
        EXPECT_EQ(f.renders, 3);
        EXPECT_FALSE(f.platform->simulate_request_frame());
        EXPECT_EQ(f.renders, 4);
    }

    PlatformWindowFixture g;
    std::optional<FocusHandle> target;
    std::optional<Subscription> listening;
    g.window([&](Window& window, App& app) {
        target = app.focus_handle();
        auto [subscription, activate] =
            window.input()->new_focus_listener([&](WindowFocusEvent const&, Window& window, App& app) {
                // Lets the focus move only once. When the listener hears of its own move, the
                // target is already focused and it changes nothing, so the second request can
                // answer false.
                if (window.focused() != target->id()) {
                    window.input()->focus(*target, app);
                }
                return true;
            });
        activate();
        // Moved out of the callback because the subscription must outlive it: the listener is only
        // called during the frame requests that follow.
        listening.emplace(std::move(subscription));
    });
    // The first frame makes the window active, which the listener hears of once the frame is built.
    EXPECT_TRUE(g.platform->simulate_request_frame()) << "a focus listener moved the focus after the frame";
    EXPECT_FALSE(g.platform->simulate_request_frame());
}

// A view that asks another window for a forced frame while it is drawn.
struct Reentrant {
    std::shared_ptr<TestPlatformWindow> other;
    int* renders;
    testing::TestBox render(Window&, Context<Reentrant>&)
    {
        ++*renders;
        // This comes in while the application is busy drawing the first window, so the other one
        // cannot be drawn on the spot.
        other->simulate_request_frame({.force_render = true});
        return testing::test_box();
    }
};

TEST(FrameRequests, ARequestDuringADrawIsDeferredAndItsForceKept)
{
    PlatformWindowFixture f;
    // Shared between the test and the window built on it, so the test can go on sending requests
    // to a window that the application owns.
    auto other = std::make_shared<TestPlatformWindow>();
    int other_renders = 0;
    AnyWindowHandle other_handle = f.cx.update([&](App& app) {
        return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
            return std::make_unique<Window>(h, app, std::shared_ptr<PlatformWindow>(other));
        });
    });
    Entity<testing::CountingView> view =
        f.cx.new_entity<testing::CountingView>([&](Context<testing::CountingView>&) { return testing::CountingView{&other_renders}; });
    f.cx.update([&](App& app) {
        (void)app.update_window_id<Window>(other_handle.window_id(), [&](Window& w, App&) { w.set_root(AnyView(view)); });
    });
    // Uses up the other window's initial dirt. After this, only a force can make it draw again.
    other->simulate_request_frame();
    ASSERT_EQ(other_renders, 1);

    // While this window draws, the other one is asked for a forced frame.
    Entity<Reentrant> reentrant = f.cx.new_entity<Reentrant>([&](Context<Reentrant>&) { return Reentrant{other, &f.renders}; });
    f.window([&](Window& w, App&) { w.set_root(AnyView(reentrant)); });
    f.platform->simulate_request_frame();
    // The request made during the draw has not drawn the other window, neither at once nor when
    // the draw ended.
    EXPECT_EQ(other_renders, 1);
    EXPECT_EQ(other->draws, 1);

    other->simulate_request_frame();  // nothing dirty there, but the deferred force draws it
    EXPECT_EQ(other_renders, 2);
}

// Elements keep their listeners as constant callables and may outlive the entity that made one:
// the listener reaches the entity with the window while it lives, and does nothing once it is gone.
TEST(ElementListeners, ReachTheirEntityWhileItLivesAndNothingOnceItIsReleased)
{
    PlatformWindowFixture f;
    struct Tally {
        std::vector<int> heard;
        Window const* window = nullptr;
    };
    // The optional holds the only strong handle, so resetting it releases the entity.
    std::optional<Entity<Tally>> tally = f.cx.new_entity<Tally>([](Context<Tally>&) { return Tally{}; });
    WeakEntity<Tally> const weak = tally->downgrade();
    // The listener may refer to its entity only weakly. A strong handle inside it would keep the
    // tally alive after the reset, and the upgrade below would succeed.
    std::function<void(int const&, Window&, App&)> const listener = f.cx.update_entity(*tally, [](Tally&, Context<Tally>& cx) {
        return std::function<void(int const&, Window&, App&)>(
            cx.listener<int>([](Tally& t, int const& event, Window& window, Context<Tally>&) {
                t.heard.push_back(event);
                t.window = &window;
            }));
    });
    Window const* shown = nullptr;
    f.window([&](Window& w, App& app) {
        shown = &w;
        listener(1, w, app);
        listener(2, w, app);
    });
    f.cx.read_entity(*tally, [&](Tally const& t, App&) {
        EXPECT_EQ(t.heard, (std::vector<int>{1, 2}));
        EXPECT_EQ(t.window, shown);
    });

    tally.reset();
    f.cx.update([&](App&) { EXPECT_FALSE(weak.upgrade()); });
    f.window([&](Window& w, App& app) { listener(3, w, app); });  // no entity to reach, and no fault
}

TEST(WindowCallbacks, BoundsChangesReachTheWindowAndItsObservers)
{
    PlatformWindowFixture f;
    // Clears the initial dirt, so that the dirty check further down speaks for the resize alone.
    f.platform->simulate_request_frame();
    int told = 0;
    std::vector<Subscription> keep;
    f.window([&](Window& w, App&) {
        // Runs for the resize and again for the move, so its checks must hold both times: a move
        // changes neither the size nor the scale factor.
        keep.push_back(w.observe_bounds([&](Window& w, App&) {
            ++told;
            EXPECT_EQ(w.viewport_size(), (Size<Pixels>{px(640), px(480)}));
            EXPECT_EQ(w.scale_factor(), 2.0f);
            return true;
        }));
        keep.push_back(w.observe_bounds([&](Window&, App&) {
            ++told;
            return false;  // called once only
        }));
    });
    f.platform->simulate_resize({px(640), px(480)}, 2.0f);
    EXPECT_EQ(told, 2);
    f.window([](Window& w, App&) { EXPECT_TRUE(w.invalidator().is_dirty()); });
    // Both observers heard the resize, which makes 2. The second one ended its subscription by
    // returning false, so the move adds only 1.
    f.platform->simulate_moved();
    EXPECT_EQ(told, 3);
}

TEST(WindowCallbacks, AppearanceReachesObserversLaterAndVisibilityOnlyWhenItChanged)
{
    PlatformWindowFixture f;
    std::vector<WindowAppearance> seen;
    std::vector<WindowVisibility> visibilities;
    std::vector<Subscription> keep;
    f.window([&](Window& w, App&) {
        keep.push_back(w.observe_appearance([&](Window& w, App&) {
            seen.push_back(w.appearance());
            return true;
        }));
        keep.push_back(w.observe_visibility([&](WindowVisibility v, Window&, App&) {
            visibilities.push_back(v);
            return true;
        }));
    });
    // Set before the notification, which carries no value of its own: the window has to take the
    // new appearance from the platform window.
    f.platform->window_appearance = WindowAppearance::Dark;
    f.platform->simulate_appearance_changed();
    EXPECT_TRUE(seen.empty());  // not inside the platform's notification
    f.cx.run_until_parked();
    EXPECT_EQ(seen, std::vector{WindowAppearance::Dark});

    // The window already counts as visible, so this is no change. Hiding it is one, and unlike the
    // appearance it reaches the observer without the executor having to run.
    f.platform->simulate_visibility_change(WindowVisibility::Visible);
    EXPECT_TRUE(visibilities.empty());
    f.platform->simulate_visibility_change(WindowVisibility::Hidden);
    EXPECT_EQ(visibilities, std::vector{WindowVisibility::Hidden});
}

TEST(WindowCallbacks, DisplayChangesTellObserversOnceTheApplicationKnowsTheDisplay)
{
    PlatformWindowFixture f;
    auto first = f.cx.platform().add_display(1, {{px(0), px(0)}, {px(1440), px(900)}});
    f.platform->set_display(first);
    // Sent before anyone observes, so moving to the first display is not part of the count.
    f.platform->simulate_display_changed();
    int told = 0;
    std::vector<Subscription> keep;
    f.window([&](Window& w, App&) {
        EXPECT_EQ(w.display_id(), std::optional<DisplayId>(1));
        keep.push_back(w.observe_display([&](Window& w, App& app) {
            ++told;
            // The last change leaves the window without a display. The observer is still told, but
            // there is nothing to look up.
            if (w.display_id()) {
                EXPECT_TRUE(app.known_displays().contains(*w.display_id()));
                EXPECT_EQ(w.display(app)->id(), *w.display_id());
            }
            return true;
        }));
    });
    // What counts is whether the display's id differs from the last one, not that the platform
    // sent a notification.
    f.platform->simulate_display_changed();  // the same display: nobody is told
    EXPECT_EQ(told, 0);

    auto second = f.cx.platform().add_display(2, {{px(1440), px(0)}, {px(1920), px(1080)}});
    f.platform->set_display(second);
    f.platform->simulate_display_changed();
    EXPECT_EQ(told, 1);
    // Going from display 2 to none is a change like any other.
    f.platform->set_display(nullptr);
    f.platform->simulate_display_changed();
    EXPECT_EQ(told, 2);
}

TEST(WindowCallbacks, ActivationHoverAndClose)
{
    PlatformWindowFixture f;
    // The first frame makes the window active; without it, the change to inactive below would be
    // no change and the observer would not be called.
    f.platform->simulate_request_frame();
    int activations = 0;
    Subscription keep = f.window([&](Window& w, App&) {
        return w.observe_activation([&](Window& w, App&) {
            ++activations;
            EXPECT_FALSE(w.active);
            return true;
        });
    });
    f.platform->simulate_active_status_change(false);
    EXPECT_EQ(activations, 1);
    f.platform->simulate_hover_status_change(true);
    f.window([](Window& w, App&) {
        EXPECT_TRUE(w.hovered);
        EXPECT_TRUE(w.refreshing);
    });

    // The platform window outlives the close and may still deliver input, which must be answered
    // without a window to handle it.
    f.platform->simulate_close();
    MouseDownEvent down{MouseButton::left(), {px(1), px(1)}, {}};
    EXPECT_EQ(f.platform->simulate_input(down), (DispatchEventResult{false, false}));
}

TEST(WindowCallbacks, TheDesktopsCloseRequestAsksTheWindowsShouldCloseCallback)
{
    PlatformWindowFixture f;
    EXPECT_TRUE(f.platform->simulate_should_close()) << "without a callback the window closes";
    // Captured by reference, so the one registered callback can refuse the first request and allow
    // the second.
    bool allow = false;
    int asked = 0;
    f.window([&](Window& w, App& app) {
        w.on_window_should_close(app, [&](Window& asked_window, App&) {
            ++asked;
            EXPECT_EQ(asked_window.handle(), f.handle);
            return allow;
        });
    });
    EXPECT_FALSE(f.platform->simulate_should_close());
    allow = true;
    EXPECT_TRUE(f.platform->simulate_should_close());
    EXPECT_EQ(asked, 2);
}

TEST(WindowCallbacks, ATitleSetOnTheWindowReachesTheNativeWindow)
{
    PlatformWindowFixture f;
    f.window([](Window& w, App&) { w.set_title("Chapter one"); });
    EXPECT_EQ(f.platform->native_title, "Chapter one");
    f.window([](Window& w, App&) { w.set_title(std::nullopt); });
    EXPECT_EQ(f.platform->native_title, "Chapter one") << "no title leaves the native one as it is";
}

TEST(Displays, RefreshIntervalFromHz)
{
    // A second divided by 60 is 16,666,666.67 ns, so the result is rounded to the nearest
    // nanosecond, not cut off.
    EXPECT_EQ(refresh_interval_from_hz(60.0), std::optional<Duration>(16'666'667ns));
    // Rates that give no usable interval yield none: zero would mean an endless interval, infinity
    // one of no length, and a negative rate or NaN has no meaning as a rate.
    EXPECT_EQ(refresh_interval_from_hz(0.0), std::nullopt);
    EXPECT_EQ(refresh_interval_from_hz(-60.0), std::nullopt);
    EXPECT_EQ(refresh_interval_from_hz(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(refresh_interval_from_hz(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

}  // namespace
}  // namespace vorn
