// Simple full screen on raw windows of a private Xvfb. No window manager runs: the test's own
// connection watches the root for what one would be asked, and reads places back from the server.

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/x_queries.h"
#include "vorn_linux/x11_simple_fullscreen.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;

using testing::intern;

// Takes one window into simple full screen and back on a private Xvfb, checking its geometry, its
// Motif hints and the client messages that reach the root. The window is created and changed on
// connection c, while the checks read through a second one, watch, so they see what the server
// holds. Watch has to select events on the root before enter_simple_fullscreen runs, as X does not
// deliver events from before the selection. state_requests empties watch's queue as it reads, so
// each call reports what came since the one before.
std::vector<std::uint32_t> property32(xcb_connection_t* c, xcb_window_t window, char const* name)
{
    // The length asked for counts four-byte units, so at most 32 values come back. A property that
    // is not set has length zero and gives an empty vector.
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, intern(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr);
    auto const* values = static_cast<std::uint32_t const*>(xcb_get_property_value(reply));
    // The value length is in bytes: five 32-bit hints take 20, and 20 / 4 = 5. The values point
    // into the reply, so they are copied before it is freed.
    std::vector<std::uint32_t> result(values, values + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
    return result;
}

std::array<int, 4> place_of(xcb_connection_t* c, xcb_window_t window)
{
    // Geometry is relative to the parent. With no window manager to reparent the window, that is
    // the root, so x and y are screen positions.
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    std::array<int, 4> place{g->x, g->y, g->width, g->height};
    std::free(g);
    return place;
}

// The _NET_WM_STATE requests sent to the root: (add or remove, state) pairs.
std::vector<std::pair<std::uint32_t, xcb_atom_t>> state_requests(xcb_connection_t* c)
{
    std::vector<std::pair<std::uint32_t, xcb_atom_t>> requests;
    // No event marks the last request, so the whole 200 ms is waited out, even when nothing
    // arrives.
    auto const until = std::chrono::steady_clock::now() + 200ms;
    while (std::chrono::steady_clock::now() < until) {
        while (auto* event = xcb_poll_for_event(c)) {
            // Events sent by a client carry the top bit, so a client message arrives as 33 + 128 =
            // 161; the mask brings it back to 33.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                requests.emplace_back(m->data.data32[0], m->data.data32[1]);
            }
            std::free(event);
        }
        std::this_thread::sleep_for(5ms);
    }
    return requests;
}

TEST(SimpleFullscreen, TheWindowCoversItsMonitorBorderlessAndComesBackAsItWas)
{
    testing::PrivateXServer server("640x480x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* watch = server.connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watch)).data;
    std::uint32_t const substructure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch, screen->root, XCB_CW_EVENT_MASK, &substructure);

    xcb_connection_t* c = xcb_connect(server.display().c_str(), nullptr);
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 20, 100, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    // The 2 marks the third value, decorations, as the one that counts; the 1 there asks for a
    // frame. Going borderless shows as that 1 turning 0.
    std::uint32_t const titled[5] = {2, 0, 1, 0, 0};
    xcb_atom_t const motif = intern(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, titled);
    xcb_map_window(c, window);
    // The round trip in intern has already made the server create the window, but the property and
    // the map request may still sit in c's buffer.
    xcb_flush(c);
    ASSERT_EQ(place_of(watch, window), (std::array{10, 20, 100, 80}));

    // The second monitor of two side by side.
    auto saved = enter_simple_fullscreen(c, window, {320, 0, 320, 240});
    // An assertion rather than an expectation, as *saved is read below.
    ASSERT_TRUE(saved);
    EXPECT_EQ(place_of(watch, window), (std::array{320, 0, 320, 240}));
    EXPECT_EQ(property32(watch, window, "_MOTIF_WM_HINTS"), (std::vector<std::uint32_t>{2, 0, 0, 0, 0}));
    xcb_atom_t const above = intern(watch, "_NET_WM_STATE_ABOVE");
    EXPECT_EQ(state_requests(watch), (std::vector<std::pair<std::uint32_t, xcb_atom_t>>{{1, above}}));

    leave_simple_fullscreen(c, window, *saved);
    EXPECT_EQ(place_of(watch, window), (std::array{10, 20, 100, 80}));
    EXPECT_EQ(property32(watch, window, "_MOTIF_WM_HINTS"), (std::vector<std::uint32_t>{2, 0, 1, 0, 0}));
    EXPECT_EQ(state_requests(watch), (std::vector<std::pair<std::uint32_t, xcb_atom_t>>{{0, above}}));

    // In the window manager's own full screen, simple full screen changes nothing.
    xcb_atom_t const fullscreen = intern(c, "_NET_WM_STATE_FULLSCREEN");
    // Sent on the connection enter_simple_fullscreen uses, so the server has the state before it
    // handles any request made there.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, intern(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &fullscreen);
    EXPECT_FALSE(enter_simple_fullscreen(c, window, {0, 0, 320, 240}));
    EXPECT_EQ(place_of(watch, window), (std::array{10, 20, 100, 80}));
    xcb_disconnect(c);
}

}  // namespace
}  // namespace vorn_linux
