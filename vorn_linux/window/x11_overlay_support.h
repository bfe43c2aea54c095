#pragma once

#include <optional>

#include <xcb/xcb.h>

#include "util/error.h"

namespace vorn_linux {

// The screen's 32-bit TrueColor visual (one with alpha), when the server has one.
std::optional<xcb_visualid_t> argb_visual(xcb_screen_t* screen);

// The visual an overlay window is made with, or why none can be. An overlay lies over other
// applications' windows for as long as it is open: one the desktop cannot see through, or click
// through, would black out or swallow what lies below. So it needs the SHAPE extension (clicks
// outside its input region go to the window below), a 32-bit visual (its alpha) and a
// compositing manager that owns _NET_WM_CM_S<screen> (without one the server shows the alpha as
// black).
util::Result<xcb_visualid_t> overlay_visual(xcb_connection_t* connection, xcb_window_t root);

}  // namespace vorn_linux
