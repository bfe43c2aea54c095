// One reading of the display's client windows.

#include "computer/desktop/x11_snapshot.h"

#include <string_view>

#include <xcb/xcb.h>

#include "computer/desktop/window_properties.h"
#include "computer/desktop/x11_property.h"

namespace computer::open {

namespace {

struct Atoms {
    xcb_atom_t client_list, stacking, active_window, current_desktop, pid, name, utf8, window_type, state, desktop;
    StateAtoms compared;
};

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Atoms atoms_of(xcb_connection_t* c)
{
    Atoms atoms{};
    atoms.client_list = atom(c, "_NET_CLIENT_LIST");
    atoms.stacking = atom(c, "_NET_CLIENT_LIST_STACKING");
    atoms.active_window = atom(c, "_NET_ACTIVE_WINDOW");
    atoms.current_desktop = atom(c, "_NET_CURRENT_DESKTOP");
    atoms.pid = atom(c, "_NET_WM_PID");
    atoms.name = atom(c, "_NET_WM_NAME");
    atoms.utf8 = atom(c, "UTF8_STRING");
    atoms.window_type = atom(c, "_NET_WM_WINDOW_TYPE");
    atoms.state = atom(c, "_NET_WM_STATE");
    atoms.desktop = atom(c, "_NET_WM_DESKTOP");
    atoms.compared = {atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"), atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"), atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                      atom(c, "_NET_WM_STATE_HIDDEN")};
    return atoms;
}

std::optional<std::uint32_t> first(std::optional<std::string> const& bytes)
{
    auto const values = cardinals(bytes);
    return values.empty() ? std::nullopt : std::optional<std::uint32_t>(values.front());
}

// No window manager: the root's mapped top-level windows, bottom to top.
std::vector<xcb_window_t> mapped_children(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> windows;
    auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) {
        return windows;
    }
    xcb_window_t const* children = xcb_query_tree_children(tree.get());
    int const count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_window_attributes(c, children[i]));
    }
    for (int i = 0; i < count; ++i) {
        auto attributes = owned(xcb_get_window_attributes_reply(c, cookies[std::size_t(i)], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
            windows.push_back(children[i]);
        }
    }
    return windows;
}

}  // namespace

std::optional<std::string> accessibility_bus_on(xcb_connection_t* c)
{
    xcb_screen_t const* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    auto address = property_of(c, screen->root, atom(c, "AT_SPI_BUS"), XCB_ATOM_STRING);
    if (!address || address->empty()) {
        return std::nullopt;
    }
    return address->substr(0, address->find('\0'));
}

Snapshot snapshot_on(xcb_connection_t* c, std::int32_t own_pid)
{
    Snapshot snapshot;
    snapshot.own_pid = own_pid;
    xcb_screen_t const* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        return snapshot;
    }
    Atoms const atoms = atoms_of(c);
    xcb_window_t const root = screen->root;
    std::vector<xcb_window_t> windows;
    if (auto listed = property_of(c, root, atoms.client_list, XCB_ATOM_WINDOW)) {
        snapshot.managed = true;
        windows = cardinals(listed);
        if (auto stacking = property_of(c, root, atoms.stacking, XCB_ATOM_WINDOW)) {
            snapshot.stacking = cardinals(stacking);
        }
        snapshot.current_desktop = first(property_of(c, root, atoms.current_desktop, XCB_ATOM_CARDINAL));
    } else {
        windows = mapped_children(c, root);
    }
    snapshot.active = first(property_of(c, root, atoms.active_window, XCB_ATOM_WINDOW));
    if (snapshot.active == 0u) {
        snapshot.active.reset();
    }
    // Every window's requests go out before any answer is awaited, so the listing costs about one
    // round trip rather than one a property.
    struct Asked {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t wm_class, pid, net_wm_name, wm_name, window_type, state, desktop;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (xcb_window_t const window : windows) {
        asked.push_back({window, xcb_get_window_attributes(c, window), ask_property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                         ask_property(c, window, atoms.pid, XCB_ATOM_CARDINAL), ask_property(c, window, atoms.name, atoms.utf8),
                         ask_property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING), ask_property(c, window, atoms.window_type, XCB_ATOM_ATOM),
                         ask_property(c, window, atoms.state, XCB_ATOM_ATOM), ask_property(c, window, atoms.desktop, XCB_ATOM_CARDINAL)});
    }
    for (auto const& one : asked) {
        WindowProperties properties;
        properties.window = one.window;
        auto attributes = owned(xcb_get_window_attributes_reply(c, one.attributes, nullptr));
        properties.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        properties.wm_class = property_answer(c, one.wm_class);
        properties.pid = property_answer(c, one.pid);
        properties.net_wm_name = property_answer(c, one.net_wm_name);
        properties.wm_name = property_answer(c, one.wm_name);
        properties.window_type = property_answer(c, one.window_type);
        properties.state = property_answer(c, one.state);
        properties.desktop = property_answer(c, one.desktop);
        if (!attributes) {
            continue;  // gone since the list was read
        }
        snapshot.clients.push_back(client_of(properties, atoms.compared));
    }
    return snapshot;
}

}  // namespace computer::open
