#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "vorn/base/window_handle.h"

namespace vorn_linux {

// The application's own top-level X windows, with the framework's handle of each: the window
// manager's lists name every client's windows, and only ours are the application's business.
class OwnWindows {
public:
    void add(std::uint32_t window, vorn::AnyWindowHandle handle) { windows_.insert_or_assign(window, handle); }
    void remove(std::uint32_t window) { windows_.erase(window); }

    bool contains(std::uint32_t window) const { return windows_.contains(window); }
    std::optional<vorn::AnyWindowHandle> handle_of(std::uint32_t window) const;
    std::vector<std::uint32_t> ids() const;

    // Our windows front to back, from the window manager's stacking order (bottom to top, as
    // _NET_CLIENT_LIST_STACKING lists it); windows of other clients are left out.
    std::vector<std::uint32_t> front_to_back(std::span<std::uint32_t const> bottom_to_top) const;

private:
    std::map<std::uint32_t, vorn::AnyWindowHandle> windows_;
};

}  // namespace vorn_linux
