#pragma once

#include "vorn/platform/window_options.h"
#include "vorn_linux/window/x11_window_params.h"

namespace vorn_linux {

// What an X11 window is opened with for the framework's window options: the kind's EWMH type
// (pop-ups as menus, overlays as notifications, floating panels as utility windows kept above),
// and the window manager's title bar only for windows that name one; the others draw their own.
X11WindowParams x11_window_params(vorn::WindowOptions const& options);

}  // namespace vorn_linux
