// The X11 window parameters for the framework's window options.

#include "vorn_linux/window/x11_window_options.h"

namespace vorn_linux {

X11WindowParams x11_window_params(vorn::WindowOptions const& options)
{
    X11WindowParams params;
    params.bounds = options.window_bounds ? options.window_bounds->bounds
                                          : vorn::Bounds<vorn::Pixels>{{}, vorn::default_window_size};
    params.display_id = options.display_id;
    if (options.titlebar) {
        params.decorated = true;
        if (options.titlebar->title) {
            params.title = std::string(options.titlebar->title->view());
        }
    }
    params.min_size = options.window_min_size;
    params.resizable = options.is_resizable;
    params.show = options.show;
    params.focus = options.focus;
    params.app_id = options.app_id;
    switch (options.kind) {
    case vorn::WindowKind::Normal: params.type = X11WindowType::Normal; break;
    case vorn::WindowKind::PopUp: params.type = X11WindowType::PopupMenu; break;
    case vorn::WindowKind::Floating:
        params.type = X11WindowType::Utility;
        params.above = true;
        break;
    case vorn::WindowKind::Dialog:
    case vorn::WindowKind::Sheet: params.type = X11WindowType::Dialog; break;
    case vorn::WindowKind::Utility: params.type = X11WindowType::Utility; break;
    case vorn::WindowKind::Overlay:
        params.type = X11WindowType::Notification;
        params.overlay = true;
        break;
    }
    return params;
}

}  // namespace vorn_linux
