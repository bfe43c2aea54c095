// The platform's requests to the window manager and its pointer on a private Xvfb. The test's own
// connection watches the root window as a window manager would, and reads the shown pointer back
// through XFixes.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/x_queries.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using testing::PrivateXServer;

using testing::intern;

// The index alone tells handles apart here: the generation stays 0 and the type is the same for
// each, so handle(1) == handle(1) holds across calls.
vorn::AnyWindowHandle handle(std::uint32_t index) { return {vorn::WindowId{index, 0}, vorn::TypeId::of<int>()}; }

// The window covers the whole screen and stays unmapped. The id is chosen on the client side, so
// it is returned while the request may still sit in xcb's buffer; callers do a round trip before
// another client relies on the window.
xcb_window_t make_window(xcb_connection_t* c, std::uint32_t event_mask = 0)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_EVENT_MASK, &event_mask);
    return window;
}

// Waiting for a reply flushes the connection, and the server handles one client's requests in
// order, so everything queued earlier on `c` has taken effect on return. It says nothing about
// requests queued on another connection, which is why the tests pick `ours` or `wm` with care.
void round_trip(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// What a window manager watching the root sees: client messages by (window, type, first datum),
// and windows mapped.
struct RootWatch {
    explicit RootWatch(xcb_connection_t* c) : c(c)
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // This mask on the root delivers MapNotify for its child windows as well as the client
        // messages sent to the root for a window manager. Map requests are not redirected, so they
        // take effect without anyone approving them.
        std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        round_trip(c);
    }

    // Ordered so it can live in a set: a comparison shows which requests were made, but not their
    // order or how often one was repeated. Of the five data words the first two are kept.
    struct Message {
        xcb_window_t window;
        xcb_atom_t type;
        std::uint32_t d0, d1;
        friend auto operator<=>(Message const&, Message const&) = default;
    };

    // Collects what arrives within a short while.
    void collect()
    {
        // Starting empty makes each expectation speak of what arrived since the previous call.
        // Events that came in between the calls are still counted, because they wait in xcb's
        // queue.
        messages.clear();
        mapped.clear();
        // The full 300 ms pass even when something arrives early, so that an empty set can be
        // expected as well as a filled one.
        auto const until = std::chrono::steady_clock::now() + 300ms;
        while (std::chrono::steady_clock::now() < until) {
            while (auto* event = xcb_poll_for_event(c)) {
                // The server sets the top bit on events that came through SendEvent. A client
                // message, type 33, then arrives as 161, and 161 & 0x7f gives 33 again.
                auto type = event->response_type & 0x7f;
                if (type == XCB_CLIENT_MESSAGE) {
                    auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                    messages.insert({m->window, m->type, m->data.data32[0], m->data.data32[1]});
                } else if (type == XCB_MAP_NOTIFY) {
                    mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
                }
                // xcb hands over each event as allocated memory that the receiver frees.
                std::free(event);
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    // Plays the window manager's part by replacing a window list on the root. The round trip
    // guarantees that a platform call made right afterwards, on its own connection, reads the new
    // value.
    void set_list(char const* property, std::vector<xcb_window_t> const& windows)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, intern(c, property), XCB_ATOM_WINDOW, 32,
                            std::uint32_t(windows.size()), windows.data());
        round_trip(c);
    }

    xcb_connection_t* c;
    xcb_window_t root;
    std::set<Message> messages;
    std::set<xcb_window_t> mapped;
};

TEST(LinuxPlatformDesktop, WindowStackActivationHidingAndPolicyGoThroughTheWindowManager)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    // Must come before the platform is constructed, since the platform is given no display name
    // and has to find the private server through the environment.
    setenv("DISPLAY", server.display().c_str(), 1);
    // Watches from before the platform exists, so none of its messages to the root can be missed.
    RootWatch wm(server.connection());
    LinuxPlatform platform;
    xcb_connection_t* ours = platform.connection();
    xcb_window_t a = make_window(ours), b = make_window(ours);
    // Sends both windows to the server before the other connection names them in its lists.
    round_trip(ours);
    xcb_window_t foreign = make_window(wm.c);
    // Another client's panel, and a window of its own that it keeps hidden.
    xcb_window_t panel = make_window(wm.c), hidden = make_window(wm.c);
    xcb_atom_t const dock = intern(wm.c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(wm.c, XCB_PROP_MODE_REPLACE, panel, intern(wm.c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dock);
    xcb_atom_t const state_hidden = intern(wm.c, "_NET_WM_STATE_HIDDEN");
    xcb_change_property(wm.c, XCB_PROP_MODE_REPLACE, hidden, intern(wm.c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                        &state_hidden);
    platform.add_own_window(a, handle(1));
    platform.add_own_window(b, handle(2));

    // Without a window manager's lists, the order windows were added in.
    EXPECT_EQ(platform.window_stack(), (std::vector<vorn::AnyWindowHandle>{handle(1), handle(2)}));
    // Bottom to top: b, another client's window, a; b is active.
    wm.set_list("_NET_CLIENT_LIST_STACKING", {b, foreign, a});
    wm.set_list("_NET_CLIENT_LIST", {a, b, foreign, panel, hidden});
    wm.set_list("_NET_ACTIVE_WINDOW", {b});
    // The property lists windows bottom to top while window_stack() answers front to back: {b,
    // foreign, a} becomes a, then b, with the other client's window left out.
    EXPECT_EQ(platform.window_stack(), (std::vector<vorn::AnyWindowHandle>{handle(1), handle(2)}));
    EXPECT_EQ(platform.active_window(), handle(2));
    wm.set_list("_NET_ACTIVE_WINDOW", {foreign});
    // An active window that belongs to another client yields no handle, rather than the last
    // active one of ours.
    EXPECT_EQ(platform.active_window(), std::nullopt);

    xcb_atom_t const active = intern(wm.c, "_NET_ACTIVE_WINDOW");
    xcb_atom_t const change_state = intern(wm.c, "WM_CHANGE_STATE");
    xcb_atom_t const wm_state = intern(wm.c, "_NET_WM_STATE");
    xcb_atom_t const skip_taskbar = intern(wm.c, "_NET_WM_STATE_SKIP_TASKBAR");
    using M = RootWatch::Message;

    platform.activate(true);  // the frontmost of ours, asked as an application
    wm.collect();
    // Window a is the topmost of ours in the stacking list, so it is the one asked for, although b
    // was the last of ours to be active.
    EXPECT_EQ(wm.messages, (std::set<M>{{a, active, 1, 0}}));

    platform.hide();
    wm.collect();
    // WM_CHANGE_STATE carrying 3 is the ICCCM request to iconify; each own window gets one.
    EXPECT_EQ(wm.messages, (std::set<M>{{a, change_state, 3, 0}, {b, change_state, 3, 0}}));
    platform.hide_other_apps();
    wm.collect();
    // From the five windows in _NET_CLIENT_LIST, a and b are ours, the panel is a dock and the
    // last is hidden already, which leaves one to hide.
    EXPECT_EQ(wm.messages, (std::set<M>{{foreign, change_state, 3, 0}}));
    platform.unhide_other_apps();
    wm.collect();
    // The windows from both hide calls come back, ours included. None was mapped before, as no
    // window manager acted on the messages, so each map request produces a MapNotify. The window
    // its owner keeps hidden must not appear.
    EXPECT_EQ(wm.mapped, (std::set<xcb_window_t>{a, b, foreign}));
    platform.unhide_other_apps();  // nothing left that we hid
    wm.collect();
    EXPECT_TRUE(wm.mapped.empty());

    // Before launch the policy is only kept; at launch and afterwards it reaches our windows.
    platform.set_initial_windowing(false);
    wm.collect();
    EXPECT_TRUE(wm.messages.empty());
    EXPECT_FALSE(platform.graphical_environment());
    std::set<M> at_launch, switched;
    util::Result<void> second_switch;
    platform.run([&] {
        // Runs inside the launch callback, so what it gathers was sent before the application's
        // own start code. The set is copied out because the next collect() clears it.
        wm.collect();
        at_launch = wm.messages;
        EXPECT_TRUE(platform.request_windowing(true));
        // Asking for the policy already in force is reported as an error instead of being sent
        // again. The result is kept and examined after the loop has ended.
        second_switch = platform.request_windowing(true);
        wm.collect();
        switched = wm.messages;
        platform.quit();
    });
    // In a _NET_WM_STATE message the first datum is the action, 1 to add and 0 to remove, and the
    // second is the state. Leaving the windowed policy thus adds skip-taskbar to both windows, and
    // returning to it removes the state.
    EXPECT_EQ(at_launch, (std::set<M>{{a, wm_state, 1, skip_taskbar}, {b, wm_state, 1, skip_taskbar}}));
    EXPECT_EQ(switched, (std::set<M>{{a, wm_state, 0, skip_taskbar}, {b, wm_state, 0, skip_taskbar}}));
    ASSERT_FALSE(second_switch);
    EXPECT_EQ(second_switch.error().message(), "already windowed");
    EXPECT_TRUE(platform.graphical_environment());
}

// Reads through the length rather than up to a NUL, so values with embedded zeros survive. A
// property that is not set has length 0 and gives an empty string. The limit of 256 counts 4-byte
// units, so up to 1024 bytes are returned.
std::string string_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                         nullptr);
    std::string value(static_cast<char const*>(xcb_get_property_value(reply)),
                      std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

TEST(LinuxPlatformDesktop, TheIdentityNamesEveryWindowOfOursAndTheWindowManagerNamesItself)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    xcb_connection_t* wm = server.connection();
    LinuxPlatform platform;
    xcb_connection_t* ours = platform.connection();
    xcb_window_t before = make_window(ours), after = make_window(ours), foreign = make_window(wm);
    round_trip(ours);
    platform.add_own_window(before, handle(1));
    // Set between the two additions on purpose: the identity must reach a window added earlier and
    // also one added later.
    platform.set_app_identity("orlith", "Orlith");
    platform.add_own_window(after, handle(2));
    round_trip(wm);
    using namespace std::string_literals;
    // WM_CLASS holds two NUL-terminated strings, 6 + 1 + 6 + 1 = 14 bytes. The s suffix keeps the
    // inner and the final zero, where a plain literal would be compared up to the first.
    EXPECT_EQ(string_property(wm, before, XCB_ATOM_WM_CLASS), "orlith\0Orlith\0"s);
    EXPECT_EQ(string_property(wm, after, XCB_ATOM_WM_CLASS), "orlith\0Orlith\0"s);
    EXPECT_EQ(string_property(wm, foreign, XCB_ATOM_WM_CLASS), "");

    // No window manager yet.
    EXPECT_EQ(platform.compositor_name(), "");
    xcb_window_t check = make_window(wm);
    xcb_atom_t const supporting = intern(wm, "_NET_SUPPORTING_WM_CHECK");
    xcb_window_t const root = xcb_setup_roots_iterator(xcb_get_setup(wm)).data->root;
    // A window manager announces itself in two halves: the root names a check window, and that
    // window names itself through the same property. Here the first half alone is in place.
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, root, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, check, intern(wm, "_NET_WM_NAME"), intern(wm, "UTF8_STRING"), 8,
                        6, "Mutter");
    round_trip(wm);
    // The check window does not name itself: what the root names is a stale leftover.
    EXPECT_EQ(platform.compositor_name(), "");
    // Completes the second half. The same platform object then answers differently, so the name
    // cannot have been settled by the earlier calls.
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, check, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
    round_trip(wm);
    EXPECT_EQ(platform.compositor_name(), "Mutter");
}

// The pointer image the server shows now, as XFixes reports it.
std::vector<std::uint32_t> shown_pointer(xcb_connection_t* c)
{
    // Gives the pixels followed by width and height, so two images with equal pixels but different
    // shapes compare unequal. A failed request gives an empty vector. The pixels lie inside the
    // reply and are copied before it is freed.
    auto* reply = xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
    if (!reply) {
        return {};
    }
    auto* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    std::vector<std::uint32_t> image(pixels, pixels + xcb_xfixes_get_cursor_image_cursor_image_length(reply));
    image.push_back(reply->width);
    image.push_back(reply->height);
    std::free(reply);
    return image;
}

// Expects a vector ending in width and height, as shown_pointer() gives on success. The size has
// to go first, or it would be tested as if it were pixels.
bool blank(std::vector<std::uint32_t> image)
{
    image.resize(image.size() - 2);  // without the size
    // The top byte of a pixel is its alpha: 0x80ffffff >> 24 is 0x80 and visible, while 0x00000000
    // gives 0. One visible pixel is enough for the image not to be blank.
    return std::all_of(image.begin(), image.end(), [](std::uint32_t pixel) { return (pixel >> 24) == 0; });
}

TEST(LinuxPlatformDesktop, ThePointerStyleShowsOnOurWindowsAndAHiddenPointerComesBackOnMotion)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* test = server.connection();
    // XFixes expects a client to negotiate the version before its other requests; the answer
    // itself is not needed.
    std::free(xcb_xfixes_query_version_reply(test, xcb_xfixes_query_version(test, 4, 0), nullptr));
    setenv("DISPLAY", server.display().c_str(), 1);
    LinuxPlatform platform;
    xcb_connection_t* ours = platform.connection();
    // Motion is selected on the platform's connection, because the end of hiding depends on the
    // platform hearing the pointer move.
    xcb_window_t window = make_window(ours, XCB_EVENT_MASK_POINTER_MOTION);
    xcb_map_window(ours, window);
    round_trip(ours);
    platform.add_own_window(window, handle(1));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(test)).data->root;
    // Places the pointer over the mapped window, which covers the screen, so the window's cursor
    // is the one shown.
    xcb_warp_pointer(test, XCB_WINDOW_NONE, root, 0, 0, 0, 0, 100, 100);
    round_trip(test);

    auto const arrow = shown_pointer(test);
    ASSERT_GT(arrow.size(), 2u);
    EXPECT_FALSE(blank(arrow));
    platform.set_cursor_style(vorn::CursorStyle::IBeam);
    round_trip(ours);
    auto const ibeam = shown_pointer(test);
    EXPECT_NE(ibeam, arrow);
    EXPECT_FALSE(blank(ibeam));

    platform.hide_cursor_until_mouse_moves();
    // The second call checks that hiding does not pile up: the single motion below must be enough
    // to undo both.
    platform.hide_cursor_until_mouse_moves();
    round_trip(ours);
    EXPECT_FALSE(platform.is_cursor_visible());
    EXPECT_TRUE(blank(shown_pointer(test)));
    // A style asked for while hidden waits for the pointer to move.
    platform.set_cursor_style(vorn::CursorStyle::PointingHand);
    round_trip(ours);
    EXPECT_TRUE(blank(shown_pointer(test)));

    // From (100, 100) to (120, 110) the pointer stays inside the window, so the window receives a
    // motion event.
    xcb_warp_pointer(test, XCB_WINDOW_NONE, root, 0, 0, 0, 0, 120, 110);
    round_trip(test);
    // Turns the loop by hand until the motion has been handled, at most 50 times, so a lost event
    // ends in a failed expectation and not in a hang.
    for (int turns = 0; turns < 50 && !platform.is_cursor_visible(); ++turns) {
        platform.loop().turn(20);
    }
    EXPECT_TRUE(platform.is_cursor_visible());
    round_trip(ours);
    auto const hand = shown_pointer(test);
    EXPECT_FALSE(blank(hand));
    // Differing from both earlier images shows that the style requested while hidden was kept, and
    // that the pointer did not return to the one from before.
    EXPECT_NE(hand, ibeam);
    EXPECT_NE(hand, arrow);
}

}  // namespace
}  // namespace vorn_linux
