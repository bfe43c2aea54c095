// Interning a window's atoms in one round trip.

#include "vorn_linux/window/x11_atoms.h"

#include <cstdlib>
#include <cstring>

namespace vorn_linux {

namespace {

// Looks up the atoms a window uses and stores them by name index. The names stand in the same
// order as the header's enum, because a name's position here is the index its atom is read by: an
// entry added to one must go at the same place in the other.
constexpr std::array<char const*, X11Atoms::Count> names{
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_CHANGE_STATE",
    "UTF8_STRING",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_DEMANDS_ATTENTION",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_MOVERESIZE",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTING_WM_CHECK",
    "_MOTIF_WM_HINTS",
};

}  // namespace

X11Atoms::X11Atoms(xcb_connection_t* connection)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies;
    for (std::size_t i = 0; i < Count; ++i) {
        // The 0 lets the server create an atom that does not exist yet.
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    for (std::size_t i = 0; i < Count; ++i) {
        // A failed request leaves its atom at zero, XCB_ATOM_NONE.
        if (auto* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
}

}  // namespace vorn_linux
