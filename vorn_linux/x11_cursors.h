#pragma once

#include <array>
#include <cstdint>

#include <xcb/xcb.h>

#include "vorn/style/cursor_style.h"

struct xcb_cursor_context_t;

namespace vorn_linux {

// The X cursors of the pointer styles, from the desktop's cursor theme through xcb-cursor (the
// core cursor font when there is no theme), each loaded on first use; and a blank cursor for
// hiding the pointer, which the core protocol cannot otherwise do per window.
class X11Cursors {
public:
    X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen);
    ~X11Cursors();
    X11Cursors(X11Cursors const&) = delete;
    X11Cursors& operator=(X11Cursors const&) = delete;

    // XCB_CURSOR_NONE (the parent's cursor) when neither the theme nor the core font has one.
    xcb_cursor_t cursor(vorn::CursorStyle style);
    xcb_cursor_t blank();

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_cursor_context_t* context_ = nullptr;
    std::array<std::int64_t, std::size_t(vorn::CursorStyle::None) + 1> loaded_;
    xcb_cursor_t blank_ = XCB_CURSOR_NONE;
};

}  // namespace vorn_linux
