// A window's type atom and whether it bypasses the window manager.

#include "vorn_linux/window/x11_window_params.h"

namespace vorn_linux {

bool is_override_redirect(X11WindowType type)
{
    return type == X11WindowType::PopupMenu || type == X11WindowType::Tooltip || type == X11WindowType::Notification;
}

X11Atoms::Name type_atom(X11WindowType type)
{
    switch (type) {
    case X11WindowType::Normal: return X11Atoms::_NET_WM_WINDOW_TYPE_NORMAL;
    case X11WindowType::Utility: return X11Atoms::_NET_WM_WINDOW_TYPE_UTILITY;
    case X11WindowType::Dialog: return X11Atoms::_NET_WM_WINDOW_TYPE_DIALOG;
    case X11WindowType::PopupMenu: return X11Atoms::_NET_WM_WINDOW_TYPE_POPUP_MENU;
    case X11WindowType::Tooltip: return X11Atoms::_NET_WM_WINDOW_TYPE_TOOLTIP;
    case X11WindowType::Notification: return X11Atoms::_NET_WM_WINDOW_TYPE_NOTIFICATION;
    }
    return X11Atoms::_NET_WM_WINDOW_TYPE_NORMAL;
}

}  // namespace vorn_linux
