#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "vorn_linux/keyboard/keyboard_state.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace vorn_linux::testing {

// XKB keycodes of the keys the tests press.
namespace keys {
inline constexpr std::uint8_t one = 10, q = 24, e = 26, y = 29, enter = 36, left_control = 37, a = 38,
                              apostrophe = 48, left_shift = 50, c = 54, right_shift = 62, space = 65,
                              caps_lock = 66, f1 = 67, right_control = 105, alt_graph = 108, up = 111;
}  // namespace keys

// A key press (true) or release of a keycode.
using KeyAction = std::pair<std::uint8_t, bool>;

inline std::vector<KeyAction> tap(std::uint8_t key) { return {{key, true}, {key, false}}; }
// The key pressed and released while `held` is down.
inline std::vector<KeyAction> with(std::uint8_t held, std::uint8_t key)
{
    return {{held, true}, {key, true}, {key, false}, {held, false}};
}

// A private X server with a focused window of ours and the keyboard state of the connection; keys
// are pressed through XTEST and the window's key events are handed to `on_key`.
struct KeyboardFixture : ::testing::Test {
    PrivateXServer server;
    xcb_connection_t* c = server.connection();
    xcb_window_t window = 0;
    std::unique_ptr<KeyboardState> keyboard;
    // How many layout changes the XKB events reported.
    int layout_changes = 0;

    void SetUp() override
    {
        ASSERT_NE(c, nullptr) << "Xvfb did not start";
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        std::uint32_t const values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, window);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        keyboard = KeyboardState::create(c);
        ASSERT_TRUE(keyboard);
        sync();
    }

    // Waits until the server has handled everything sent, then hands over what it reported.
    void sync(std::function<void(xcb_key_press_event_t const&)> const& on_key = {})
    {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) {
            std::uint8_t const type = event->response_type & 0x7f;
            if (keyboard && keyboard->is_xkb_event(type)) {
                layout_changes += keyboard->handle_xkb_event(event) ? 1 : 0;
            } else if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && on_key) {
                on_key(*reinterpret_cast<xcb_key_press_event_t*>(event));
            }
            std::free(event);
        }
    }

    void press(std::vector<KeyAction> const& actions, std::function<void(xcb_key_press_event_t const&)> const& on_key)
    {
        for (auto [key, down] : actions) {
            xcb_test_fake_input(c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        sync(on_key);
    }

    // The framework's events of the key actions.
    std::vector<vorn::PlatformInput> events_of(std::vector<KeyAction> const& actions)
    {
        std::vector<vorn::PlatformInput> events;
        press(actions, [&](xcb_key_press_event_t const& event) {
            if (auto input = keyboard->handle_key_event(event)) {
                events.push_back(std::move(*input));
            }
        });
        return events;
    }

    // Switches the server's keyboard map the way a user's desktop does.
    void set_layout(std::string const& arguments)
    {
        std::string const command = "setxkbmap -display " + server.display() + " " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        sync();
    }
};

}  // namespace vorn_linux::testing
