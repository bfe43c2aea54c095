#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"
#include "vorn/platform/display.h"
#include "vorn_linux/window/x11_atoms.h"

namespace vorn_linux {

// The role of a top-level window as the window manager reads it (_NET_WM_WINDOW_TYPE).
enum class X11WindowType : std::uint8_t { Normal, Utility, Dialog, PopupMenu, Tooltip, Notification };

// Menus, tooltips and notifications must appear at once where they are put, without a frame and
// without taking the keyboard: the window manager is told to leave them alone (override-redirect).
bool is_override_redirect(X11WindowType type);
X11Atoms::Name type_atom(X11WindowType type);

// What a new X11 window is opened with.
struct X11WindowParams {
    // The content's place relative to the top-left corner of its display, and its size, in
    // logical pixels.
    vorn::Bounds<vorn::Pixels> bounds{{}, {vorn::Pixels(800.0f), vorn::Pixels(600.0f)}};
    // None, or a display that is not connected: the primary display.
    std::optional<vorn::DisplayId> display_id;
    std::optional<std::string> title;
    std::optional<vorn::Size<vorn::Pixels>> min_size;
    X11WindowType type = X11WindowType::Normal;
    // The window manager draws the title bar and frame; without it the application draws its own
    // (client-side decorations) and the window manager is asked for none.
    bool decorated = false;
    bool resizable = true;
    // Stays above normal windows (floating panels).
    bool above = false;
    bool show = true;
    bool focus = true;
    // Floats above other applications and takes the pointer only inside its input region; it
    // starts taking nothing.
    bool overlay = false;
    // The application's id, as the window's class (WM_CLASS).
    std::optional<std::string> app_id;
};

// Turns an X key press or release of the window into the framework's key input: the keyboard
// layer's converter (keymaps, compose). None for a key that gives no event.
using KeyEventConverter = std::function<std::optional<vorn::PlatformInput>(xcb_key_press_event_t const&)>;

}  // namespace vorn_linux
