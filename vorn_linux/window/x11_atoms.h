#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <xcb/xcb.h>

namespace vorn_linux {

// The atoms a window speaks to the window manager with, interned once per window in one round
// trip (the requests go out together, the replies are read after).
struct X11Atoms {
    enum Name : std::uint8_t {
        WM_PROTOCOLS,
        WM_DELETE_WINDOW,
        WM_CHANGE_STATE,
        UTF8_STRING,
        _NET_WM_NAME,
        _NET_WM_PID,
        _NET_WM_WINDOW_TYPE,
        _NET_WM_WINDOW_TYPE_NORMAL,
        _NET_WM_WINDOW_TYPE_UTILITY,
        _NET_WM_WINDOW_TYPE_DIALOG,
        _NET_WM_WINDOW_TYPE_POPUP_MENU,
        _NET_WM_WINDOW_TYPE_TOOLTIP,
        _NET_WM_WINDOW_TYPE_NOTIFICATION,
        _NET_WM_STATE,
        _NET_WM_STATE_ABOVE,
        _NET_WM_STATE_FULLSCREEN,
        _NET_WM_STATE_MAXIMIZED_VERT,
        _NET_WM_STATE_MAXIMIZED_HORZ,
        _NET_WM_STATE_HIDDEN,
        _NET_WM_STATE_DEMANDS_ATTENTION,
        _NET_WM_WINDOW_OPACITY,
        _NET_WM_MOVERESIZE,
        _NET_ACTIVE_WINDOW,
        _NET_SUPPORTING_WM_CHECK,
        _MOTIF_WM_HINTS,
        Count,
    };

    explicit X11Atoms(xcb_connection_t* connection);
    xcb_atom_t operator[](Name name) const { return atoms[name]; }

    std::array<xcb_atom_t, Count> atoms{};
};

}  // namespace vorn_linux
