// The gallery's controls on an X server of the test's own, driven through XTEST as the writer
// would: Tab and Shift-Tab walk the controls, Space and Enter press the focused button and flip
// the focused switch, and the title-bar strip asks the window manager to move the window on a drag
// and to maximise it on a double click. The test plays the window manager: it names itself on the
// root and reads the requests that reach the root.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/tests/x11/gallery_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery::controls_journey {
namespace {

using namespace std::chrono_literals;
using examples::testing::middle;
using examples::testing::XTestInput;
namespace keys = examples::testing;

// The window manager's side of the desktop: a connection of its own that watches the root, and,
// once started, names itself there so that the platform sends it its requests.
class WindowManagerStandIn {
public:
    struct Request {
        xcb_window_t window;
        xcb_atom_t type;
        std::array<std::uint32_t, 5> data;
    };

    explicit WindowManagerStandIn(std::string const& display) : c_(xcb_connect(display.c_str(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        std::uint32_t const mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        round_trip();
    }
    ~WindowManagerStandIn() { xcb_disconnect(c_); }
    WindowManagerStandIn(WindowManagerStandIn const&) = delete;
    WindowManagerStandIn& operator=(WindowManagerStandIn const&) = delete;

    // From now on the platform sees a window manager running.
    void start()
    {
        xcb_window_t const check = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, check, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_atom_t const supporting = atom("_NET_SUPPORTING_WM_CHECK");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, check, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
        round_trip();
    }

    // The client messages of `type` that reached the root since the last look.
    std::vector<Request> take(char const* type)
    {
        xcb_atom_t const wanted = atom(type);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                Request r{m->window, m->type, {}};
                std::memcpy(r.data.data(), m->data.data32, sizeof r.data);
                requests_.push_back(r);
            }
            std::free(event);
        }
        std::vector<Request> taken;
        std::erase_if(requests_, [&](Request const& r) {
            if (r.type != wanted) {
                return false;
            }
            taken.push_back(r);
            return true;
        });
        return taken;
    }

    xcb_atom_t atom(char const* name)
    {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        xcb_atom_t const a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

private:
    void round_trip() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_window_t root_;
    std::vector<Request> requests_;
};

struct Seen {
    bool drawn = false;
    std::vector<vorn::FocusId> stops;
    std::vector<std::string> stop_names;
    vorn::FocusId appearance{};
    std::vector<std::optional<vorn::FocusId>> forward;
    std::vector<std::optional<vorn::FocusId>> backward;
    std::string pressed_by_space;
    int presses_after_space = 0;
    int presses_after_enter = 0;
    std::optional<vorn::FocusId> on_switch;
    bool switch_after_space = true;
    bool switch_after_enter = false;
    std::vector<WindowManagerStandIn::Request> moves_after_drag;
    std::vector<WindowManagerStandIn::Request> states_after_drag;
    std::vector<WindowManagerStandIn::Request> moves_after_double_click;
    std::vector<WindowManagerStandIn::Request> states_after_double_click;
};

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, WindowManagerStandIn& wm, Seen& seen)
{
    auto section = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.controls)); }); };
    auto focused = [&] {
        return cx.update_window(opened.window, [](vorn::Window& w, vorn::App&) { return w.input()->focus(); }).value_or(std::nullopt);
    };
    auto settle = [&](std::chrono::milliseconds ms = 80ms) { return cx.background_executor().timer(ms); };

    seen.drawn = co_await examples::testing::wait_until(
        cx,
        [&] {
            return section([](ControlsSection const& s) { return !s.tab_order().empty() && s.title_strip()->size.width.value > 0; })
                .value_or(false);
        },
        20s);
    if (!seen.drawn) {
        co_return;
    }
    co_await settle(300ms);
    (void)section([&](ControlsSection const& s) {
        for (ControlsSection::TabStop const& stop : s.tab_order()) {
            seen.stops.push_back(stop.handle.id());
            seen.stop_names.push_back(stop.id.to_string());
        }
        return 0;
    });
    std::size_t const n = seen.stops.size();

    // Each Tab moves the focus somewhere else: wait for the move before the next key.
    auto tab = [&]() -> vorn::Task<std::optional<vorn::FocusId>> {
        std::optional<vorn::FocusId> const before = focused();
        input.tap(keys::tab_keycode);
        co_await examples::testing::wait_until(cx, [&] { return focused() != before; }, 5s, 20ms);
        co_return focused();
    };
    // From the window's own focus: the appearance switch in the header, then the section's controls.
    for (std::size_t i = 0; i <= n; ++i) {
        seen.forward.push_back(co_await tab());
    }
    input.key(keys::shift_keycode, true);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        seen.backward.push_back(co_await tab());
    }
    input.key(keys::shift_keycode, false);

    // Back on the first button: the next is "Save", pressed by Space and then by Enter.
    auto presses = [&] { return section([](ControlsSection const& s) { return s.presses(); }).value_or(0); };
    auto press = [&](std::uint8_t keycode, auto changed) -> vorn::Task<void> {
        input.tap(keycode);
        co_await examples::testing::wait_until(cx, changed, 5s, 20ms);
        // Time for a second, wrong, effect to show.
        co_await settle(200ms);
    };
    co_await tab();
    co_await press(keys::space_keycode, [&] { return presses() > 0; });
    seen.pressed_by_space = section([](ControlsSection const& s) { return s.last_pressed(); }).value_or("");
    seen.presses_after_space = presses();
    co_await press(keys::return_keycode, [&] { return presses() > seen.presses_after_space; });
    seen.presses_after_enter = presses();

    // On to the spelling switch, which starts on.
    auto switch_on = [&] { return section([](ControlsSection const& s) { return s.switch_on(); }).value_or(true); };
    std::size_t const at_switch = std::size_t(std::ranges::find(seen.stop_names, "switch-spelling") - seen.stop_names.begin());
    for (std::size_t i = 1; i < at_switch && at_switch < n; ++i) {
        co_await tab();
    }
    seen.on_switch = focused();
    co_await press(keys::space_keycode, [&] { return !switch_on(); });
    seen.switch_after_space = switch_on();
    co_await press(keys::return_keycode, [&] { return switch_on(); });
    seen.switch_after_enter = switch_on();

    // The title-bar strip, with a window manager to ask.
    wm.start();
    (void)wm.take("_NET_WM_MOVERESIZE");
    auto const strip = middle(section([](ControlsSection const& s) { return *s.title_strip(); }).value());
    input.move_to(strip);
    co_await settle(200ms);
    input.press(1);
    co_await settle();
    for (float dx : {10.0f, 30.0f, 60.0f}) {
        input.move_to(vorn::Point<vorn::Pixels>{strip.x + vorn::px(dx), strip.y});
        co_await settle();
    }
    input.release(1);
    // Requests come as the application gets to them, later on a busy machine; then a while more
    // for any that should not come.
    auto collect = [&](std::vector<WindowManagerStandIn::Request>& into, char const* type) {
        return examples::testing::wait_until(cx, [&, type] {
            std::ranges::move(wm.take(type), std::back_inserter(into));
            return !into.empty();
        }, 5s);
    };
    co_await collect(seen.moves_after_drag, "_NET_WM_MOVERESIZE");
    co_await settle(500ms);
    std::ranges::move(wm.take("_NET_WM_MOVERESIZE"), std::back_inserter(seen.moves_after_drag));
    seen.states_after_drag = wm.take("_NET_WM_STATE");

    // Far enough in time from the drag's press that these two clicks pair only with each other.
    input.move_to(strip);
    co_await settle(700ms);
    input.click(1);
    input.click(1);
    co_await collect(seen.states_after_double_click, "_NET_WM_STATE");
    co_await settle(500ms);
    std::ranges::move(wm.take("_NET_WM_STATE"), std::back_inserter(seen.states_after_double_click));
    seen.moves_after_double_click = wm.take("_NET_WM_MOVERESIZE");
}

TEST(GalleryControls, TabWalksTheControlsKeysPressThemAndTheTitleStripAsksTheWindowManager)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    WindowManagerStandIn wm(server.display());
    register_actions();
    Seen seen;
    bool const driven = testing::run_gallery(server, [&](vorn::AsyncApp cx, Opened opened, XTestInput input) {
        return drive(std::move(cx), std::move(opened), input, wm, seen);
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.drawn) << "the controls were never drawn";
    std::size_t const n = seen.stops.size();
    ASSERT_GE(n, 3u);

    // Forward: something outside the section first (the header's switch), then every control in
    // the order it was painted.
    ASSERT_EQ(seen.forward.size(), n + 1);
    ASSERT_TRUE(seen.forward[0].has_value());
    EXPECT_EQ(std::ranges::count(seen.stops, *seen.forward[0]), 0) << "the header comes before the section";
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(seen.forward[i + 1], seen.stops[i]) << "Tab number " << i + 2 << " should reach " << seen.stop_names[i];
    }
    // Back again, one control at a time, to the first.
    ASSERT_EQ(seen.backward.size(), n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(seen.backward[i], seen.stops[n - 2 - i]) << "Shift-Tab should reach " << seen.stop_names[n - 2 - i];
    }
    // The disabled button and select are not stops; the disabled switch is.
    EXPECT_EQ(std::ranges::count(seen.stop_names, "button-disabled"), 0);
    EXPECT_EQ(std::ranges::count(seen.stop_names, "select-model"), 0);
    EXPECT_EQ(std::ranges::count(seen.stop_names, "switch-disabled"), 1);

    EXPECT_EQ(seen.pressed_by_space, "Save");
    EXPECT_EQ(seen.presses_after_space, 1);
    EXPECT_EQ(seen.presses_after_enter, 2);
    std::size_t const at_switch = std::size_t(std::ranges::find(seen.stop_names, "switch-spelling") - seen.stop_names.begin());
    ASSERT_LT(at_switch, n);
    EXPECT_EQ(seen.on_switch, seen.stops[at_switch]);
    EXPECT_FALSE(seen.switch_after_space) << "Space turns the switch off";
    EXPECT_TRUE(seen.switch_after_enter) << "Enter turns it on again";

    // One move for the whole drag, from the pointer's place, with the left button.
    ASSERT_EQ(seen.moves_after_drag.size(), 1u);
    EXPECT_EQ(seen.moves_after_drag[0].data[2], 8u) << "_NET_WM_MOVERESIZE_MOVE";
    EXPECT_EQ(seen.moves_after_drag[0].data[3], 1u);
    EXPECT_TRUE(seen.states_after_drag.empty());
    // The double click toggles both maximised states, and moves nothing.
    EXPECT_TRUE(seen.moves_after_double_click.empty());
    ASSERT_EQ(seen.states_after_double_click.size(), 1u);
    WindowManagerStandIn::Request const& state = seen.states_after_double_click[0];
    EXPECT_EQ(state.window, seen.moves_after_drag[0].window);
    EXPECT_EQ(state.data[0], 2u) << "_NET_WM_STATE_TOGGLE";
    EXPECT_EQ(state.data[1], wm.atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(state.data[2], wm.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

}  // namespace
}  // namespace gallery::controls_journey
