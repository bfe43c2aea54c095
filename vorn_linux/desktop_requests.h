#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

// What the application asks of the window manager for its windows and others', by the EWMH and
// ICCCM messages a window manager reads from the root window. Without a window manager nothing
// answers, and nothing changes.
namespace vorn_linux {

class DesktopRequests {
public:
    DesktopRequests(xcb_connection_t* connection, xcb_window_t root);

    // A window list property of the root (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING); empty
    // without a window manager.
    std::vector<std::uint32_t> window_list(std::string_view property);
    // The window _NET_ACTIVE_WINDOW names, or none.
    std::uint32_t active_window();
    // The window manager's name: _NET_WM_NAME of the check window _NET_SUPPORTING_WM_CHECK names,
    // when that window names itself too (a stale property outlives its manager); empty without one.
    std::string window_manager_name();
    // Whether hiding another application may iconify `window`: not a panel or the desktop itself,
    // and not already hidden (bringing back what we hid must not show what its owner had hidden).
    bool hideable(xcb_window_t window);

    // Raises and focuses `window`, as an application (not a pager) asking.
    void activate(xcb_window_t window, xcb_timestamp_t time);
    // Iconifies `window` (ICCCM WM_CHANGE_STATE to IconicState).
    void iconify(xcb_window_t window);
    // Brings an iconified window back: mapping it returns it to the normal state (ICCCM).
    void restore(xcb_window_t window);
    // WM_CLASS, by which the desktop matches the window to the application's desktop entry.
    void set_class(xcb_window_t window, std::string_view instance, std::string_view class_name);
    // Keeps `window` off the taskbar and pager, or puts it back, through _NET_WM_STATE.
    void skip_taskbar(xcb_window_t window, bool skip);

private:
    xcb_atom_t atom(std::string_view name);
    void send_to_root(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                      std::uint32_t d2 = 0, std::uint32_t d3 = 0);

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace vorn_linux
