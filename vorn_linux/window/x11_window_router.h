#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <xcb/xcb.h>

namespace vorn_linux {

class X11Window;

// Hands each X event to the window it is for: core events by the window they name, XInput 2
// events by their event window. Main thread only; a window removes itself before it goes.
class X11WindowRouter {
public:
    explicit X11WindowRouter(xcb_connection_t* connection);

    void add(xcb_window_t id, X11Window* window) { windows_[id] = window; }
    // A window leaves: it no longer follows the pointer either.
    void remove(xcb_window_t id);
    // A window (an overlay) hears of the whole desktop's raw pointer events from now on. The raw
    // events are asked for while one window follows the pointer, and no longer once none does.
    void follow_pointer(xcb_window_t id);
    X11Window* find(xcb_window_t id) const;
    // Calls `f` with each window; a window that `f` closes meanwhile is still safe to reach.
    void for_each(std::function<void(X11Window&)> const& f) const;

    // Answers whether the event was for one of the windows. `pointer_moved` is set when the
    // pointer moved over one of them.
    bool dispatch(std::uint8_t type, void const* event, bool& pointer_moved);

private:
    xcb_connection_t* connection_;
    std::uint8_t xinput_opcode_ = 0;
    std::map<xcb_window_t, X11Window*> windows_;
    std::set<xcb_window_t> following_pointer_;
};

}  // namespace vorn_linux
