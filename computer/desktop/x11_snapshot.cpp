#include "computer/desktop/x11_snapshot.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include <xcb/xcb.h>

#include "computer/desktop/window_properties.h"

namespace computer::open {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Properties longer than this are not a window's name or lists; the rest is left unread.
constexpr std::uint32_t most_property_words = 4096;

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
    atoms.compared = {atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"), atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_HIDDEN")};
    return atoms;
}

xcb_get_property_cookie_t ask(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return xcb_get_property(c, 0, window, name, type, 0, most_property_words);
}

// A property's bytes, none when the window does not have it (or not of that type).
std::optional<std::string> answer(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    auto reply = owned(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    auto const* bytes = static_cast<char const*>(xcb_get_property_value(reply.get()));
    int const length = xcb_get_property_value_length(reply.get());
    return std::string(bytes, std::size_t(length > 0 ? length : 0));
}

std::optional<std::string> read(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    return answer(c, ask(c, window, name, type));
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
    auto address = read(c, screen->root, atom(c, "AT_SPI_BUS"), XCB_ATOM_STRING);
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
    if (auto listed = read(c, root, atoms.client_list, XCB_ATOM_WINDOW)) {
        snapshot.managed = true;
        windows = cardinals(listed);
        if (auto stacking = read(c, root, atoms.stacking, XCB_ATOM_WINDOW)) {
            snapshot.stacking = cardinals(stacking);
        }
        snapshot.current_desktop = first(read(c, root, atoms.current_desktop, XCB_ATOM_CARDINAL));
    } else {
        windows = mapped_children(c, root);
    }
    snapshot.active = first(read(c, root, atoms.active_window, XCB_ATOM_WINDOW));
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
        asked.push_back({window, xcb_get_window_attributes(c, window), ask(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                         ask(c, window, atoms.pid, XCB_ATOM_CARDINAL), ask(c, window, atoms.name, atoms.utf8),
                         ask(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING), ask(c, window, atoms.window_type, XCB_ATOM_ATOM),
                         ask(c, window, atoms.state, XCB_ATOM_ATOM), ask(c, window, atoms.desktop, XCB_ATOM_CARDINAL)});
    }
    for (auto const& one : asked) {
        WindowProperties properties;
        properties.window = one.window;
        auto attributes = owned(xcb_get_window_attributes_reply(c, one.attributes, nullptr));
        properties.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        properties.wm_class = answer(c, one.wm_class);
        properties.pid = answer(c, one.pid);
        properties.net_wm_name = answer(c, one.net_wm_name);
        properties.wm_name = answer(c, one.wm_name);
        properties.window_type = answer(c, one.window_type);
        properties.state = answer(c, one.state);
        properties.desktop = answer(c, one.desktop);
        if (!attributes) {
            continue;  // gone since the list was read
        }
        snapshot.clients.push_back(client_of(properties, atoms.compared));
    }
    return snapshot;
}

}  // namespace computer::open
