// What is open on the display, read as a companion request reads it, on an X server of the test's
// own where the test plays the applications and the window manager, with desktop entries in a
// temporary data folder and an accessibility bus whose applications the test serves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include <systemd/sd-bus.h>
#include <xcb/xcb.h>

#include "computer/desktop/documents.h"
#include "computer/desktop/open_apps.h"
#include "computer/desktop/x11_snapshot.h"
#include "vorn_linux/desktop_files/tests/temporary_desktop.h"
#include "vorn_linux/tests/private_bus.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace computer::open {
namespace {

xcb_atom_t listing_atom(xcb_connection_t* c, std::string_view name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr);
    xcb_atom_t const found = reply->atom;
    std::free(reply);
    return found;
}

void set_cardinals(xcb_connection_t* c, xcb_window_t window, std::string_view name, xcb_atom_t type, std::vector<std::uint32_t> const& values)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, listing_atom(c, name), type, 32, std::uint32_t(values.size()), values.data());
}

xcb_window_t client(xcb_connection_t* c, std::string_view wm_class, std::uint32_t pid, std::string_view title)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t const id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, std::uint32_t(wm_class.size()),
                        wm_class.data());
    set_cardinals(c, id, "_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, listing_atom(c, "_NET_WM_NAME"), listing_atom(c, "UTF8_STRING"), 8,
                        std::uint32_t(title.size()), title.data());
    xcb_map_window(c, id);
    return id;
}

void settle(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

std::vector<std::string> names(std::vector<OpenApp> const& apps)
{
    std::vector<std::string> found;
    for (auto const& app : apps) {
        found.push_back(app.name + (app.frontmost ? "*" : ""));
    }
    return found;
}

TEST(OpenAppsListing, FollowsTheWindowManagersStackingAndNamesAppsByTheirDesktopEntries)
{
    vorn_linux::testing::TemporaryDesktop desktop;
    vorn_linux::testing::write_text(desktop.data() / "applications" / "org.example.Notes.desktop",
                                    "[Desktop Entry]\nType=Application\nName=Notes\nName[de]=Notizen\nExec=notes\nStartupWMClass=Notes\n");
    vorn_linux::testing::write_text(desktop.data() / "applications" / "xterm.desktop",
                                    "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\n");
    desktop.set("LC_ALL", std::nullopt);
    desktop.set("LC_MESSAGES", std::nullopt);
    desktop.set("LANG", "de_DE.UTF-8");
    vorn_linux::testing::PrivateXServer server;
    ASSERT_TRUE(server.connection());
    xcb_connection_t* c = server.connection();
    using namespace std::string_view_literals;
    xcb_window_t const notes = client(c, "notes\0Notes\0"sv, 41, "Shopping");
    xcb_window_t const notes_two = client(c, "notes\0Notes\0"sv, 41, "Ideas \u2014 draft");
    xcb_window_t const terminal = client(c, "xterm\0XTerm\0"sv, 77, "shell");
    xcb_window_t const viewer = client(c, "viewer\0Viewer\0"sv, 88, "photo");
    xcb_window_t const panel = client(c, "panel\0Panel\0"sv, 90, "panel");
    xcb_window_t const tool = client(c, "tool\0Tool\0"sv, 91, "palette");
    xcb_window_t const elsewhere = client(c, "away\0Away\0"sv, 92, "on desktop 2");
    xcb_window_t const nobody = client(c, "anon\0Anon\0"sv, 0, "nobody's");
    xcb_window_t const ours = client(c, "orlith\0Orlith\0"sv, 500, "ours");
    settle(c);

    // Without a window manager the mapped top-level windows are the clients, the active one's
    // application first.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    set_cardinals(c, screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {terminal});
    settle(c);
    auto apps = open_apps_on(c, 500, std::nullopt);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"XTerm*", "Notizen", "Viewer", "Panel", "Tool", "Away"}));
    ASSERT_GE(apps.size(), 2u);
    EXPECT_EQ(apps[1].bundle_id, "org.example.Notes") << "named by the entry of its StartupWMClass";
    EXPECT_EQ(apps[0].bundle_id, "xterm") << "named by the entry whose id is its instance";
    ASSERT_EQ(apps[1].windows.size(), 2u);
    EXPECT_EQ(apps[1].windows[1].title, "Ideas \u2014 draft");
    EXPECT_EQ(apps[1].windows[1].id, std::optional<std::uint32_t>(notes_two));

    // A window manager's lists: a dock and a window kept off the taskbar are no applications, a
    // dialog is its application's window; the
    // stacking order puts the viewer on top, then the notes (its upper window counts); a minimised
    // window and one on another desktop are not shown, so their applications follow in list order.
    set_cardinals(c, panel, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {listing_atom(c, "_NET_WM_WINDOW_TYPE_DOCK")});
    set_cardinals(c, viewer, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {listing_atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")});
    set_cardinals(c, tool, "_NET_WM_STATE", XCB_ATOM_ATOM, {listing_atom(c, "_NET_WM_STATE_SKIP_TASKBAR")});
    set_cardinals(c, terminal, "_NET_WM_STATE", XCB_ATOM_ATOM, {listing_atom(c, "_NET_WM_STATE_HIDDEN")});
    set_cardinals(c, elsewhere, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {1});
    set_cardinals(c, notes, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {0});
    set_cardinals(c, notes_two, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {0xFFFFFFFF});
    set_cardinals(c, screen->root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {0});
    set_cardinals(c, screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW,
                  {elsewhere, terminal, notes, notes_two, viewer, panel, tool, nobody, ours});
    // Bottom to top: the terminal was on top before it was minimised, and ours is above all.
    set_cardinals(c, screen->root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW,
                  {notes, viewer, notes_two, elsewhere, terminal, ours});
    settle(c);
    apps = open_apps_on(c, 500, std::nullopt);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"Notizen*", "Viewer", "Away", "XTerm"}));

    // Without the stacking list the active window leads the client list.
    xcb_delete_property(c, screen->root, listing_atom(c, "_NET_CLIENT_LIST_STACKING"));
    set_cardinals(c, screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {viewer});
    settle(c);
    apps = open_apps_on(c, 500, std::nullopt);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"Viewer*", "Notizen", "Away", "XTerm"}));

    // A window of another program on top and none of ours: the first application shown is still
    // frontmost.
    set_cardinals(c, screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {ours});
    settle(c);
    apps = open_apps_on(c, 500, std::nullopt);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"Notizen*", "Viewer", "Away", "XTerm"}));
}

// An accessible object the test serves: its name, children, and the address when it is a document.
struct ServedObject {
    std::string name;
    std::vector<std::string> children;
    std::optional<std::string> document;
    sd_bus* bus = nullptr;

    static ServedObject* of(void* self) { return static_cast<ServedObject*>(self); }
    static int get_children(sd_bus_message* m, void* self, sd_bus_error*)
    {
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(m, &reply);
        sd_bus_message_open_container(reply, 'a', "(so)");
        char const* unique = nullptr;
        sd_bus_get_unique_name(of(self)->bus, &unique);
        for (auto const& child : of(self)->children) {
            sd_bus_message_append(reply, "(so)", unique, child.c_str());
        }
        sd_bus_message_close_container(reply);
        int const r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    static int get_interfaces(sd_bus_message* m, void* self, sd_bus_error*)
    {
        if (of(self)->document) {
            return sd_bus_reply_method_return(m, "as", 2, "org.a11y.atspi.Accessible", "org.a11y.atspi.Document");
        }
        return sd_bus_reply_method_return(m, "as", 1, "org.a11y.atspi.Accessible");
    }
    static int attribute(sd_bus_message* m, void* self, sd_bus_error*)
    {
        char const* name = nullptr;
        sd_bus_message_read(m, "s", &name);
        return sd_bus_reply_method_return(m, "s", std::string_view(name) == "DocURL" ? of(self)->document->c_str() : "");
    }
    static int get_name(sd_bus*, char const*, char const*, char const*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", of(self)->name.c_str());
    }
};

void serve_object(sd_bus* bus, std::string const& path, ServedObject& object)
{
    static sd_bus_vtable const accessible[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("GetChildren", "", "a(so)", ServedObject::get_children, 0),
        SD_BUS_METHOD("GetInterfaces", "", "as", ServedObject::get_interfaces, 0),
        SD_BUS_PROPERTY("Name", "s", ServedObject::get_name, 0, 0),
        SD_BUS_VTABLE_END};
    static sd_bus_vtable const document[] = {
        SD_BUS_VTABLE_START(0), SD_BUS_METHOD("GetAttributeValue", "s", "s", ServedObject::attribute, 0), SD_BUS_VTABLE_END};
    object.bus = bus;
    ASSERT_GE(sd_bus_add_object_vtable(bus, nullptr, path.c_str(), "org.a11y.atspi.Accessible", accessible, &object), 0);
    if (object.document) {
        ASSERT_GE(sd_bus_add_object_vtable(bus, nullptr, path.c_str(), "org.a11y.atspi.Document", document, &object), 0);
    }
}

TEST(OpenAppsListing, TellsTheDocumentEachFrameShowsPastAnApplicationThatDoesNotAnswer)
{
    vorn_linux::testing::TemporaryDesktop desktop;
    vorn_linux::testing::PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    std::string const address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    vorn_linux::testing::PrivateXServer server;
    ASSERT_TRUE(server.connection());
    xcb_connection_t* c = server.connection();

    // The accessibility tree of this process: a frame showing a file, a frame showing a web page
    // deeper down, and a frame with none; the registry lists a mute application of the same process
    // before it.
    std::string const root = "/org/a11y/atspi/accessible/root";
    sd_bus* mute = bus.peer("org.example.Mute");
    sd_bus* app = bus.peer("org.example.Writer");
    char const* mute_name = nullptr;
    char const* app_name = nullptr;
    sd_bus_get_unique_name(mute, &mute_name);
    sd_bus_get_unique_name(app, &app_name);
    ServedObject top{"writer", {"/f1", "/f2", "/f3"}, std::nullopt};
    ServedObject novel{"Novel", {"/f1/doc"}, std::nullopt};
    ServedObject novel_document{"", {}, "file:///tmp/My%20Novel.docx"};
    ServedObject page{"Page", {"/f2/pane"}, std::nullopt};
    ServedObject pane{"", {"/f2/pane/doc"}, std::nullopt};
    ServedObject page_document{"", {}, "https://example.test/a?b=c"};
    ServedObject notes{"Notes", {}, std::nullopt};
    serve_object(app, root, top);
    serve_object(app, "/f1", novel);
    serve_object(app, "/f1/doc", novel_document);
    serve_object(app, "/f2", page);
    serve_object(app, "/f2/pane", pane);
    serve_object(app, "/f2/pane/doc", page_document);
    serve_object(app, "/f3", notes);
    sd_bus* registry = bus.peer("org.a11y.atspi.Registry");
    struct Registry {
        std::vector<std::pair<std::string, std::string>> applications;
        static int get_children(sd_bus_message* m, void* self, sd_bus_error*)
        {
            sd_bus_message* reply = nullptr;
            sd_bus_message_new_method_return(m, &reply);
            sd_bus_message_open_container(reply, 'a', "(so)");
            for (auto const& [name, path] : static_cast<Registry*>(self)->applications) {
                sd_bus_message_append(reply, "(so)", name.c_str(), path.c_str());
            }
            sd_bus_message_close_container(reply);
            int const r = sd_bus_send(nullptr, reply, nullptr);
            sd_bus_message_unref(reply);
            return r;
        }
    } listed{{{mute_name, root}, {app_name, root}}};
    static sd_bus_vtable const registry_vtable[] = {
        SD_BUS_VTABLE_START(0), SD_BUS_METHOD("GetChildren", "", "a(so)", Registry::get_children, 0), SD_BUS_VTABLE_END};
    ASSERT_GE(sd_bus_add_object_vtable(registry, nullptr, root.c_str(), "org.a11y.atspi.Accessible", registry_vtable, &listed), 0);
    vorn_linux::testing::Serving serving_app(app);
    vorn_linux::testing::Serving serving_registry(registry);

    using namespace std::string_view_literals;
    auto const pid = static_cast<std::uint32_t>(::getpid());
    xcb_window_t const notes_window = client(c, "writer\0Writer\0"sv, pid, "Notes");
    xcb_window_t const page_window = client(c, "writer\0Writer\0"sv, pid, "Page");
    xcb_window_t const novel_window = client(c, "writer\0Writer\0"sv, pid, "Novel");
    settle(c);
    auto const apps = open_apps_on(c, 0, address);
    ASSERT_EQ(apps.size(), 1u);
    ASSERT_EQ(apps[0].windows.size(), 3u);
    EXPECT_EQ(apps[0].windows[0], (OpenWindow{notes_window, "Notes", std::monostate{}}));
    EXPECT_EQ(apps[0].windows[1], (OpenWindow{page_window, "Page", Web{"https://example.test/a?b=c"}}));
    EXPECT_EQ(apps[0].windows[2], (OpenWindow{novel_window, "Novel", File{"/tmp/My Novel.docx"}}));

    // The display publishes the bus the session's applications are on; the variable comes first.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, listing_atom(c, "AT_SPI_BUS"), XCB_ATOM_STRING, 8,
                        std::uint32_t(address.size()), address.data());
    settle(c);
    EXPECT_EQ(accessibility_bus_on(c), address);
    desktop.set("AT_SPI_BUS_ADDRESS", std::nullopt);
    EXPECT_EQ(accessibility_bus(accessibility_bus_on(c)), address);
    desktop.set("AT_SPI_BUS_ADDRESS", "unix:path=/elsewhere");
    EXPECT_EQ(accessibility_bus(accessibility_bus_on(c)), "unix:path=/elsewhere");

    // No accessibility bus answering there: the windows without documents, no error.
    auto const unreachable = open_apps_on(c, 0, "unix:path=/nonexistent/bus");
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable[0].windows[2], (OpenWindow{novel_window, "Novel", std::monostate{}}));
}

}  // namespace
}  // namespace computer::open
