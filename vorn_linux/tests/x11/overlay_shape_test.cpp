// An overlay's input region on a private Xvfb: raw windows, clicks made through XTEST, and the
// window that receives each press read back.

#include <chrono>
#include <cstdlib>
#include <thread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/x11_shape.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;

struct Screen {
    explicit Screen(xcb_connection_t* c) : c(c), screen(xcb_setup_roots_iterator(xcb_get_setup(c)).data) {}

    xcb_window_t window()
    {
        xcb_window_t window = xcb_generate_id(c);
        std::uint32_t const mask = XCB_EVENT_MASK_BUTTON_PRESS;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_EVENT_MASK, &mask);
        xcb_map_window(c, window);
        return window;
    }

    // The window that gets a click at (x, y); none when no press arrives.
    xcb_window_t click(std::int16_t x, std::int16_t y)
    {
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, x, y, 0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        auto const until = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < until) {
            while (auto* event = xcb_poll_for_event(c)) {
                xcb_window_t pressed = XCB_NONE;
                if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
                    pressed = reinterpret_cast<xcb_button_press_event_t*>(event)->event;
                }
                std::free(event);
                if (pressed != XCB_NONE) {
                    return pressed;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return XCB_NONE;
    }

    xcb_connection_t* c;
    xcb_screen_t* screen;
};

using vorn::testing::rect;

TEST(OverlayShape, ClicksOutsideTheInputRegionReachTheWindowBelow)
{
    testing::PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Screen screen(server.connection());
    xcb_window_t below = screen.window();
    xcb_window_t overlay = screen.window();  // mapped last: on top

    EXPECT_EQ(screen.click(100, 100), overlay);  // an unshaped window takes every click
    // In logical pixels at scale 2: device pixels (20, 20) to (80, 60).
    ASSERT_TRUE(set_input_shape(screen.c, overlay, std::vector{rect(10, 10, 30, 20)}, 2.0f));
    EXPECT_EQ(screen.click(20, 20), overlay);
    EXPECT_EQ(screen.click(79, 59), overlay);
    EXPECT_EQ(screen.click(80, 40), below);
    EXPECT_EQ(screen.click(100, 100), below);

    ASSERT_TRUE(set_input_shape(screen.c, overlay, std::vector<vorn::Bounds<vorn::Pixels>>{}, 1.0f));
    EXPECT_EQ(screen.click(20, 20), below);
    // A rectangle far beyond what X coordinates hold is clamped, not wrapped into another place.
    ASSERT_TRUE(set_input_shape(screen.c, overlay, std::vector{rect(70000, 0, 10, 10)}, 1.0f));
    EXPECT_EQ(screen.click(5, 5), below);
    ASSERT_TRUE(set_input_shape(screen.c, overlay, std::nullopt, 1.0f));
    EXPECT_EQ(screen.click(20, 20), overlay);
}

}  // namespace
}  // namespace vorn_linux
