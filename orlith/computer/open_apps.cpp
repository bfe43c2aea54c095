#include "orlith/computer/open_apps.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

#include <xcb/xcb.h>

namespace computer::open {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's bytes, none when the window does not have it.
std::optional<std::string> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    auto reply = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    auto const* bytes = static_cast<char const*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, std::size_t(xcb_get_property_value_length(reply.get())));
}

std::vector<std::uint32_t> cardinals(std::optional<std::string> const& bytes)
{
    std::vector<std::uint32_t> values;
    if (bytes) {
        values.resize(bytes->size() / 4);
        std::copy_n(bytes->data(), values.size() * 4, reinterpret_cast<char*>(values.data()));
    }
    return values;
}

struct Atoms {
    xcb_atom_t client_list, active_window, pid, name, utf8;
};

std::vector<xcb_window_t> client_windows(xcb_connection_t* c, xcb_window_t root, Atoms const& atoms)
{
    if (auto listed = property(c, root, atoms.client_list, XCB_ATOM_WINDOW)) {
        return cardinals(listed);
    }
    // No window manager: the mapped top-level windows are the clients.
    std::vector<xcb_window_t> windows;
    auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) {
        return windows;
    }
    xcb_window_t const* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
            windows.push_back(children[i]);
        }
    }
    return windows;
}

}  // namespace

std::vector<api::vael::OpenApp> open_apps_on(xcb_connection_t* c)
{
    std::vector<api::vael::OpenApp> apps;
    xcb_screen_t const* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) {
        return apps;
    }
    Atoms const atoms{atom(c, "_NET_CLIENT_LIST"), atom(c, "_NET_ACTIVE_WINDOW"), atom(c, "_NET_WM_PID"), atom(c, "_NET_WM_NAME"),
                      atom(c, "UTF8_STRING")};
    auto const active = cardinals(property(c, screen->root, atoms.active_window, XCB_ATOM_WINDOW));
    auto const own_pid = static_cast<std::int32_t>(::getpid());
    for (xcb_window_t const window : client_windows(c, screen->root, atoms)) {
        // WM_CLASS holds the instance and the class, each ending in a NUL.
        auto const wm_class = property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        if (!wm_class || wm_class->empty()) {
            continue;
        }
        std::string const instance(wm_class->c_str());
        std::string const app_class = wm_class->size() > instance.size() + 1 ? std::string(wm_class->c_str() + instance.size() + 1) : instance;
        auto const pids = cardinals(property(c, window, atoms.pid, XCB_ATOM_CARDINAL));
        std::int32_t const pid = pids.empty() ? 0 : std::int32_t(pids.front());
        // Only a process the companion could name, and never this program itself.
        if (pid <= 0 || pid == own_pid) {
            continue;
        }
        std::string title = property(c, window, atoms.name, atoms.utf8).value_or(property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or(""));
        auto found = std::ranges::find_if(apps, [&](api::vael::OpenApp const& a) { return a.bundle_id == instance && a.pid == pid; });
        if (found == apps.end()) {
            apps.push_back({app_class, instance, pid, false, {}});
            found = apps.end() - 1;
        }
        found->windows.push_back({std::uint64_t(window), std::move(title), std::nullopt, std::nullopt});
        if (!active.empty() && active.front() == window) {
            found->frontmost = true;
        }
    }
    std::ranges::stable_partition(apps, [](api::vael::OpenApp const& a) { return a.frontmost; });
    return apps;
}

std::vector<api::vael::OpenApp> open_apps()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return {};
    }
    auto apps = open_apps_on(c);
    xcb_disconnect(c);
    return apps;
}

}  // namespace computer::open
