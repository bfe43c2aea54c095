#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include <xcb/xcb.h>

#include "orlith/computer/open_apps.h"
#include "vorn_linux/tests/x11/private_x_server.h"

// What is open on the display, read as a companion request reads it, on an X server of the test's
// own where the test plays both the applications and the window manager.
namespace computer::open {
namespace {

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr);
    xcb_atom_t const found = reply->atom;
    std::free(reply);
    return found;
}

xcb_window_t window(xcb_connection_t* c, std::string_view wm_class, std::uint32_t pid, std::string_view title)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t const id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, std::uint32_t(wm_class.size()),
                        wm_class.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8, std::uint32_t(title.size()),
                        title.data());
    xcb_map_window(c, id);
    return id;
}

TEST(OpenApps, TheDisplaysApplicationsWithTheirWindowsTheActiveOneFirst)
{
    vorn_linux::testing::PrivateXServer server;
    ASSERT_TRUE(server.connection());
    xcb_connection_t* c = server.connection();
    using namespace std::string_view_literals;
    xcb_window_t const notes = window(c, "notes\0Notes\0"sv, 41, "Shopping");
    xcb_window_t const notes_two = window(c, "notes\0Notes\0"sv, 41, "Ideas \u2014 draft");
    xcb_window_t const terminal = window(c, "xterm\0XTerm\0"sv, 77, "shell");
    // No process to name, and this program itself: neither is an application of the list.
    (void)window(c, "anon\0Anon\0"sv, 0, "nobody's");
    (void)window(c, "orlith\0Orlith\0"sv, static_cast<std::uint32_t>(::getpid()), "ours");
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // Without a window manager the mapped top-level windows are the clients.
    auto apps = open_apps_on(c);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Notes");
    EXPECT_EQ(apps[0].bundle_id, "notes");
    EXPECT_EQ(apps[0].pid, 41);
    ASSERT_EQ(apps[0].windows.size(), 2u);
    EXPECT_EQ(apps[0].windows[1].title, "Ideas \u2014 draft");
    EXPECT_EQ(apps[0].windows[1].window_id, std::optional<std::uint64_t>(notes_two));

    // A window manager's list and active window: only listed windows count, the active one's
    // application comes first.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t const listed[] = {notes, terminal};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, 2, listed);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &terminal);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    apps = open_apps_on(c);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "XTerm");
    EXPECT_TRUE(apps[0].frontmost);
    EXPECT_FALSE(apps[1].frontmost);
    EXPECT_EQ(apps[1].windows.size(), 1u) << "a window the manager does not list is not a client";
}

}  // namespace
}  // namespace computer::open
