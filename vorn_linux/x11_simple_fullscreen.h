#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

namespace vorn_linux {

// What simple full screen changed on a window, to put it back as it was.
struct SimpleFullscreenSaved {
    // The window's content on the desktop, in device pixels.
    xcb_rectangle_t frame{};
    // Its _MOTIF_WM_HINTS, empty when it had none.
    std::vector<std::uint32_t> motif_hints;
    bool was_above = false;
};

// Simple full screen on X11: the window loses the window manager's frame (_MOTIF_WM_HINTS), covers
// `monitor` (device pixels on the desktop) and is kept above other windows, without the window
// manager's own full-screen mode. None, and nothing changes, while the window is in that mode.
std::optional<SimpleFullscreenSaved> enter_simple_fullscreen(xcb_connection_t* connection, xcb_window_t window,
                                                             xcb_rectangle_t monitor);
// Gives the window back its frame, place and size.
void leave_simple_fullscreen(xcb_connection_t* connection, xcb_window_t window, SimpleFullscreenSaved const& saved);

}  // namespace vorn_linux
