// The platform-neutral rules of windows: pointer conventions, click counts, scroll axes, the
// reports of visibility and focus, deferred operations, restore bounds and the desktop's scale.

#include <gtest/gtest.h>

#include "runtime/test_dispatcher.h"
#include "vorn_linux/keyboard/x11_modifiers.h"
#include "vorn_linux/window/mouse_routing.h"
#include "vorn_linux/window/window_reports.h"
#include "vorn_linux/window/x11_pointer.h"
#include "vorn_linux/window/x11_resources.h"
#include "vorn_linux/window/x11_window_options.h"
#include "vorn_linux/window/x11_window_params.h"

namespace vorn_linux {
namespace {

using vorn::MouseButton;
using vorn::px;

// Checks window rules without a window or an X server: the tests call a rule's function or object
// directly with events, numbers or strings and compare the answer. Routers, counters and reports
// remember earlier calls, so the order of the calls within a test is part of what it checks, and a
// new object is made where a clean start is needed. This helper builds a press at (5, 5) with a
// click count of 2, so that a router that rewrites the count can be told from one that passes it
// on.
vorn::MouseDownEvent down(MouseButton button, vorn::Modifiers m = {}) { return {button, {px(5), px(5)}, m, 2, false}; }

TEST(MouseRouting, ControlClickIsARightClickOnlyWhereTheDesktopSaysSo)
{
    // The constructor's flag decides whether control-click is turned into a right click; the
    // second router below gets the same press with the flag off.
    MouseRouter mac_like(true);
    auto routed = mac_like.route(down(MouseButton::left(), {.control = true}));
    auto const& d = std::get<vorn::MouseDownEvent>(*routed);
    EXPECT_EQ(d.button, MouseButton::right());
    // The press came in with a count of 2 and leaves with 1. Control is dropped as well, so
    // bindings see a plain right click and not one with control held.
    EXPECT_EQ(d.click_count, 1u);
    EXPECT_FALSE(d.modifiers.control);
    // The release has to change its button along with the press, or a handler would see a right
    // button go down and a left one come up.
    auto up = mac_like.route(vorn::MouseUpEvent{MouseButton::left(), {}, {.control = true}, 2});
    EXPECT_EQ(std::get<vorn::MouseUpEvent>(*up).button, MouseButton::right());

    // Linux binds control-click itself.
    MouseRouter linux_router(false);
    auto plain = linux_router.route(down(MouseButton::left(), {.control = true}));
    EXPECT_EQ(std::get<vorn::MouseDownEvent>(*plain).button, MouseButton::left());
    EXPECT_TRUE(std::get<vorn::MouseDownEvent>(*plain).modifiers.control);
}

TEST(MouseRouting, OnlyTheFirstLeftPressAfterActivationIsFirstMouse)
{
    MouseRouter router(true);
    // Arms the flag that the next plain left press takes.
    router.accept_first_mouse();
    // A control-click leaves the pending first mouse for the next plain click.
    router.route(down(MouseButton::left(), {.control = true}));
    EXPECT_TRUE(router.first_mouse_pending());
    // A right press neither reports first mouse nor uses it up: the left press after it still gets
    // true, and only the second left press finds the flag spent.
    EXPECT_FALSE(std::get<vorn::MouseDownEvent>(*router.route(down(MouseButton::right()))).first_mouse);
    EXPECT_TRUE(std::get<vorn::MouseDownEvent>(*router.route(down(MouseButton::left()))).first_mouse);
    EXPECT_FALSE(std::get<vorn::MouseDownEvent>(*router.route(down(MouseButton::left()))).first_mouse);
}

TEST(MouseRouting, RepeatedModifierChangesAreDispatchedOnce)
{
    MouseRouter router(false);
    vorn::ModifiersChangedEvent const shift{{.shift = true}, false};
    EXPECT_TRUE(router.route(shift));
    // The same modifiers and caps lock as last time give no event, so a repeated report is not
    // dispatched twice.
    EXPECT_FALSE(router.route(shift));
    EXPECT_TRUE(router.route(vorn::ModifiersChangedEvent{{.shift = true}, true})) << "caps lock counts";
    // Shift goes up while caps lock stays on: one of the two differing is enough to dispatch.
    EXPECT_TRUE(router.route(vorn::ModifiersChangedEvent{{}, true}));
}

TEST(ClickCounting, SameButtonSoonAndNearCountsUp)
{
    using namespace std::chrono_literals;
    ClickCounter clicks;
    vorn::Instant t{};
    vorn::Point<vorn::Pixels> const at{px(10), px(10)};
    EXPECT_EQ(clicks.press(MouseButton::left(), at, t), 1u);
    // The press is 3 pixels right and 2 down of the first, 200 ms later: still near and soon
    // enough to count as the second.
    EXPECT_EQ(clicks.press(MouseButton::left(), {px(13), px(12)}, t + 200ms), 2u);
    EXPECT_EQ(clicks.press(MouseButton::left(), at, t + 500ms), 3u);
    EXPECT_EQ(clicks.count(), 3u);
    // Too late, too far, another button: a new first click.
    EXPECT_EQ(clicks.press(MouseButton::left(), at, t + 1000ms), 1u);
    // Soon enough at 100 ms, but 20 pixels to the right, so distance alone ends the run.
    EXPECT_EQ(clicks.press(MouseButton::left(), {px(30), px(10)}, t + 1100ms), 1u);
    // Same place and 100 ms later: only the button differs.
    EXPECT_EQ(clicks.press(MouseButton::right(), {px(30), px(10)}, t + 1200ms), 1u);
}

TEST(X11Pointer, ButtonsWheelAndModifiers)
{
    EXPECT_EQ(mouse_button_from_x(1), MouseButton::left());
    EXPECT_EQ(mouse_button_from_x(2), MouseButton::middle());
    EXPECT_EQ(mouse_button_from_x(3), MouseButton::right());
    EXPECT_EQ(mouse_button_from_x(8), MouseButton::navigate(vorn::NavigationDirection::Back));
    EXPECT_EQ(mouse_button_from_x(9), MouseButton::navigate(vorn::NavigationDirection::Forward));
    // X reports wheel steps as presses of buttons 4 to 7. They must not come out as mouse buttons,
    // or each step would also be a click.
    for (std::uint32_t wheel : {4u, 5u, 6u, 7u, 10u}) {
        EXPECT_FALSE(mouse_button_from_x(wheel)) << wheel;
    }
    // Up is positive y and left is positive x; button 1 is no wheel step and gives no lines at
    // all.
    EXPECT_EQ(wheel_lines_from_button(4), (vorn::Point<float>{0, 1}));
    EXPECT_EQ(wheel_lines_from_button(5), (vorn::Point<float>{0, -1}));
    EXPECT_EQ(wheel_lines_from_button(6), (vorn::Point<float>{1, 0}));
    EXPECT_FALSE(wheel_lines_from_button(1));
    // Shift, Lock, Control, Mod1, Mod4.
    vorn::Modifiers const m = modifiers_from_x_state(1 | 2 | 4 | 8 | 64);
    EXPECT_TRUE(m.shift && m.control && m.alt && m.platform);
    // The Lock bit (2) does not turn up as a modifier here; caps lock is read from the same state
    // by its own function.
    EXPECT_FALSE(m.function);
    EXPECT_TRUE(caps_lock_in_x_state(2));
    EXPECT_EQ(pressed_button_from_x(XCB_BUTTON_MASK_3), MouseButton::right());
}

TEST(X11Pointer, ScrollAxesGiveFractionalLinesAfterAStartingPoint)
{
    ScrollValuators scroll;
    // On device 2, axis 2 scrolls sideways and axis 3 up and down, and 120 units make one line on
    // either. The values are running totals, so a scroll is the difference from the last report:
    // 1320 - 1200 = 120 is one line, and 1290 - 1320 = -30 a quarter line the other way.
    scroll.set_axes(2, {{2, false, 120.0}, {3, true, 120.0}});
    EXPECT_FALSE(scroll.scroll(2, {{3, 1200.0}})) << "the first report sets the starting point";
    EXPECT_EQ(scroll.scroll(2, {{3, 1320.0}}), (vorn::Point<float>{0, -1.0f})) << "down one click";
    EXPECT_EQ(scroll.scroll(2, {{3, 1290.0}}), (vorn::Point<float>{0, 0.25f})) << "a smooth quarter up";
    EXPECT_FALSE(scroll.scroll(2, {{0, 15.0}})) << "pointer motion only";
    // Each axis needs a starting point of its own: the reports of axis 3 gave none to axis 2. From
    // here 840 - 600 = 240, two lines.
    EXPECT_FALSE(scroll.scroll(2, {{2, 600.0}}));
    EXPECT_EQ(scroll.scroll(2, {{2, 840.0}}), (vorn::Point<float>{-2.0f, 0}));
    // After the pointer comes back the axes start again.
    scroll.reset();
    // Without the reset, 9000 would be measured from 1290 and jump by more than 64 lines.
    EXPECT_FALSE(scroll.scroll(2, {{3, 9000.0}}));
    EXPECT_FALSE(scroll.scroll(7, {{3, 1.0}})) << "a device without scroll axes";
}

TEST(X11Pointer, APinchGivesEachReportsChangeOfScaleAndACancelledEndNone)
{
    // The event's coordinates and scale are 16.16 fixed point, so 1.25 is sent as 81920. The
    // scales used are exact in binary, which lets the deltas below be compared for equality.
    auto const fixed = [](double value) { return static_cast<std::int32_t>(value * 65536.0); };
    auto const report = [&](std::uint16_t type, double scale, std::uint32_t flags = 0) {
        xcb_input_gesture_pinch_begin_event_t event{};
        event.event_type = type;
        event.event_x = fixed(120.5);
        event.event_y = fixed(64);
        event.scale = static_cast<xcb_input_fp1616_t>(fixed(scale));
        event.mods.effective = XCB_MOD_MASK_CONTROL;
        event.flags = flags;
        return event;
    };
    // A leftover scale that no begin should use: measured from it, the first begin would give -6
    // and not 0.
    double last = 7.0;
    struct Step {
        std::uint16_t type;
        double scale;
        std::uint32_t flags;
        std::optional<std::pair<float, vorn::TouchPhase>> expected;
    };
    Step const steps[] = {
        // A begin starts from 1 whatever a gesture before left behind.
        {XCB_INPUT_GESTURE_PINCH_BEGIN, 1.0, 0, std::pair{0.0f, vorn::TouchPhase::Started}},
        {XCB_INPUT_GESTURE_PINCH_UPDATE, 1.25, 0, std::pair{0.25f, vorn::TouchPhase::Moved}},
        {XCB_INPUT_GESTURE_PINCH_UPDATE, 1.125, 0, std::pair{-0.125f, vorn::TouchPhase::Moved}},
        {XCB_INPUT_GESTURE_PINCH_END, 1.5, 0, std::pair{0.375f, vorn::TouchPhase::Ended}},
        {XCB_INPUT_GESTURE_PINCH_BEGIN, 0.75, 0, std::pair{-0.25f, vorn::TouchPhase::Started}},
        {XCB_INPUT_GESTURE_PINCH_END, 0.5, XCB_INPUT_GESTURE_PINCH_EVENT_FLAGS_GESTURE_PINCH_CANCELLED, std::nullopt},
        {XCB_INPUT_MOTION, 2.0, 0, std::nullopt},
    };
    for (auto const& step : steps) {
        // The last scale is carried from step to step, so each delta is taken from the report
        // before: 1.125 after 1.25 gives -0.125, and the end at 1.5 gives 0.375. The second begin
        // is measured from 1 again, 0.75 - 1 = -0.25.
        auto const got = pinch_report(report(step.type, step.scale, step.flags), last);
        // Stops here on a mismatch, since the comparisons below read the expected value whenever a
        // report came back.
        ASSERT_EQ(got.has_value(), step.expected.has_value()) << step.type << " at " << step.scale;
        if (got) {
            EXPECT_EQ(got->delta, step.expected->first) << step.type << " at " << step.scale;
            EXPECT_EQ(got->phase, step.expected->second);
            EXPECT_EQ(got->x, 120.5);
            EXPECT_EQ(got->y, 64);
            EXPECT_EQ(got->modifiers, std::uint32_t{XCB_MOD_MASK_CONTROL});
        }
    }
}

TEST(WindowReports, VisibilityIsReportedFromTheNextChangeOn)
{
    VisibilityReports reports;
    EXPECT_FALSE(reports.changed(vorn::WindowVisibility::Hidden)) << "no callback registered yet";
    // Registering records the present state as already known, so only a state that differs from it
    // is reported.
    reports.registered(vorn::WindowVisibility::Visible);
    EXPECT_FALSE(reports.changed(vorn::WindowVisibility::Visible));
    EXPECT_EQ(reports.changed(vorn::WindowVisibility::Hidden), vorn::WindowVisibility::Hidden);
    EXPECT_FALSE(reports.changed(vorn::WindowVisibility::Hidden));
    EXPECT_EQ(reports.changed(vorn::WindowVisibility::Visible), vorn::WindowVisibility::Visible);
}

TEST(WindowReports, OnlyLaterFocusDrawsAFrameFirstAndStaleFocusReportsNothing)
{
    KeyStatus status;
    EXPECT_EQ(status.became_key(false), KeyStatus::OnFocus::Ignore);
    // An ignored focus leaves no trace: the next real one still counts as the first and is
    // reported without a frame drawn before it.
    EXPECT_FALSE(status.became_key_before());
    EXPECT_EQ(status.became_key(true), KeyStatus::OnFocus::Report);
    EXPECT_EQ(status.became_key(true), KeyStatus::OnFocus::DrawThenReport);
    EXPECT_EQ(status.became_key(false), KeyStatus::OnFocus::Ignore);
}

TEST(WindowReports, DeferredOperationsRunLaterAndNotAfterClose)
{
    auto dispatcher = std::make_shared<runtime::TestDispatcher>();
    auto closed = std::make_shared<std::atomic<bool>>(false);
    DeferredWindowOps ops(dispatcher, closed);
    int runs = 0;
    ops.defer([&] { ++runs; });
    // The operation is only queued here and runs when the dispatcher is driven.
    EXPECT_EQ(runs, 0) << "never on the caller's stack";
    dispatcher->run_until_parked();
    EXPECT_EQ(runs, 1);
    ops.defer([&] { ++runs; });
    // The window closes after the operation was queued but before it runs, so the flag has to be
    // read at the time of running; a check made only on queuing would let it through.
    closed->store(true);
    dispatcher->run_until_parked();
    EXPECT_EQ(runs, 1);
}

TEST(WindowReports, RestoreBoundsAreRelativeToTheMonitor)
{
    vorn::Bounds<vorn::Pixels> const frame{{px(1540), px(200)}, {px(800), px(600)}};
    vorn::Bounds<vorn::Pixels> const monitor{{px(1440), px(100)}, {px(1920), px(1080)}};
    // The position is the frame's less the monitor's, 1540 - 1440 = 100 and 200 - 100 = 100; the
    // size stays as it is.
    EXPECT_EQ(RestoreBounds::of(frame, monitor), (vorn::Bounds<vorn::Pixels>{{px(100), px(100)}, {px(800), px(600)}}));
    // With no monitor to measure from, the frame is not used at all and a fixed default at the
    // origin comes back.
    EXPECT_EQ(RestoreBounds::of(frame, std::nullopt),
              (vorn::Bounds<vorn::Pixels>{{px(0), px(0)}, {px(1536), px(1095)}}));
    auto const restore = RestoreBounds::of(frame, monitor);
    // Full screen reports the bounds to return to, not the frame that is on the screen now.
    EXPECT_EQ(window_bounds(frame, true, restore, std::nullopt), vorn::WindowBounds::fullscreen(restore));
    EXPECT_EQ(window_bounds(frame, false, restore, std::nullopt), vorn::WindowBounds::windowed(frame));
    // In simple full screen the frame covers the display; the place before it is reported, windowed.
    vorn::Bounds<vorn::Pixels> const covering{{px(0), px(0)}, {px(1920), px(1080)}};
    EXPECT_EQ(window_bounds(covering, false, {}, restore), vorn::WindowBounds::windowed(restore));
}

TEST(WindowRules, ScaleFromTheDesktopsFontResolution)
{
    // The factor is the resolution over 96: 192 gives 2 and 144 gives 1.5. An empty resource
    // string, a missing entry, a value that is no number and the hundredfold scale of 9600 each
    // fall back to 1.
    EXPECT_EQ(scale_factor_from_resources(""), 1.0f);
    EXPECT_EQ(scale_factor_from_resources("Xft.antialias:\t1\nXft.dpi:\t192\n"), 2.0f);
    EXPECT_EQ(scale_factor_from_resources("Xft.dpi: 144"), 1.5f);
    EXPECT_EQ(scale_factor_from_resources("Xft.dpi:\tlots\n"), 1.0f);
    EXPECT_EQ(scale_factor_from_resources("Xft.dpi:\t9600\n"), 1.0f);
    EXPECT_EQ(scale_factor_from_resources("Xcursor.size: 24\n"), 1.0f);
}

TEST(WindowRules, MenusTooltipsAndNotificationsAreLeftToThemselves)
{
    EXPECT_FALSE(is_override_redirect(X11WindowType::Normal));
    EXPECT_FALSE(is_override_redirect(X11WindowType::Dialog));
    EXPECT_FALSE(is_override_redirect(X11WindowType::Utility));
    // Override-redirect windows bypass the window manager, which would otherwise place, frame and
    // focus these short-lived ones.
    EXPECT_TRUE(is_override_redirect(X11WindowType::PopupMenu));
    EXPECT_TRUE(is_override_redirect(X11WindowType::Tooltip));
    EXPECT_TRUE(is_override_redirect(X11WindowType::Notification));
}

}  // namespace
}  // namespace vorn_linux

namespace vorn_linux {
namespace {

TEST(WindowRules, WindowKindsAndTitleBarsBecomeX11Hints)
{
    struct Case {
        vorn::WindowKind kind;
        X11WindowType type;
        bool above;
    };
    // Two kinds may share an X11 type: Floating and Utility differ only in staying above, and
    // Sheet opens as a dialog.
    for (auto const& c : {Case{vorn::WindowKind::Normal, X11WindowType::Normal, false},
                          Case{vorn::WindowKind::PopUp, X11WindowType::PopupMenu, false},
                          Case{vorn::WindowKind::Floating, X11WindowType::Utility, true},
                          Case{vorn::WindowKind::Dialog, X11WindowType::Dialog, false},
                          Case{vorn::WindowKind::Utility, X11WindowType::Utility, false},
                          Case{vorn::WindowKind::Sheet, X11WindowType::Dialog, false},
                          Case{vorn::WindowKind::Overlay, X11WindowType::Notification, false}}) {
        // Fresh options in each round, so the kind is the only setting that differs from the
        // defaults.
        vorn::WindowOptions options;
        options.kind = c.kind;
        auto const params = x11_window_params(options);
        EXPECT_EQ(params.type, c.type) << int(c.kind);
        EXPECT_EQ(params.above, c.above) << int(c.kind);
    }

    // Defaults first, then the same options with values set, to show that each setting reaches the
    // parameters.
    vorn::WindowOptions options;
    auto params = x11_window_params(options);
    EXPECT_FALSE(params.decorated) << "without title bar options the window draws its own";
    EXPECT_EQ(params.bounds.size, vorn::default_window_size);
    options.titlebar = vorn::TitlebarOptions{util::SharedString("Draft")};
    options.window_bounds = vorn::WindowBounds::windowed({{px(10), px(20)}, {px(300), px(200)}});
    options.is_resizable = false;
    options.window_min_size = vorn::Size<vorn::Pixels>{px(100), px(80)};
    params = x11_window_params(options);
    EXPECT_TRUE(params.decorated);
    EXPECT_EQ(params.title, "Draft");
    EXPECT_EQ(params.bounds, (vorn::Bounds<vorn::Pixels>{{px(10), px(20)}, {px(300), px(200)}}));
    EXPECT_FALSE(params.resizable);
    EXPECT_EQ(params.min_size, options.window_min_size);
}

}  // namespace
}  // namespace vorn_linux
