#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The X server's windows as one reading of it holds them, so that the rules of what counts as an
// open application run without a server.
namespace computer::open {

struct Client {
    std::uint32_t window = 0;
    std::int32_t pid = 0;  // _NET_WM_PID; 0 when absent or out of range
    std::string instance;  // WM_CLASS's first string
    std::string app_class;  // WM_CLASS's second string (the instance again when missing)
    std::string title;      // _NET_WM_NAME, else WM_NAME
    bool normal = true;     // _NET_WM_WINDOW_TYPE absent, or _NORMAL or _DIALOG first: no panel or menu
    bool skip_taskbar = false;
    bool mapped = true;
    bool hidden = false;  // _NET_WM_STATE_HIDDEN (minimised, shaded away)
    std::optional<std::uint32_t> desktop;  // _NET_WM_DESKTOP; 0xFFFFFFFF is every desktop
};

struct Snapshot {
    std::int32_t own_pid = 0;
    // The window manager's _NET_CLIENT_LIST, else the root's mapped top-level windows; in that
    // order.
    std::vector<Client> clients;
    // _NET_CLIENT_LIST_STACKING, bottom to top, when the window manager keeps it.
    std::optional<std::vector<std::uint32_t>> stacking;
    // Whether `clients` came from a window manager's list.
    bool managed = false;
    std::optional<std::uint32_t> active;  // _NET_ACTIVE_WINDOW
    std::optional<std::uint32_t> current_desktop;  // _NET_CURRENT_DESKTOP
};

}  // namespace computer::open
