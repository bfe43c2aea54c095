#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn/platform/display.h"

struct xcb_connection_t;

namespace vorn_linux {

// A monitor as RandR 1.5 lists it, read when asked.
struct MonitorInfo {
    vorn::DisplayId id = 0;
    vorn::DisplayUuid uuid{};
    std::string name;
    // Where the monitor sits on the desktop, in pixels.
    vorn::Bounds<vorn::Pixels> desktop_bounds;
    // Display-local: the part the desktop's panels leave free (from _NET_WORKAREA).
    vorn::Bounds<vorn::Pixels> visible_bounds;
    std::optional<vorn::Duration> refresh_interval;
    bool primary = false;
};

// The active monitors, the primary one first when there is one. Empty when the server has no
// RandR 1.5 (logged).
std::vector<MonitorInfo> read_monitors(xcb_connection_t* connection, std::uint32_t root);

class LinuxDisplay final : public vorn::PlatformDisplay {
public:
    explicit LinuxDisplay(MonitorInfo info) : info_(std::move(info)) {}

    vorn::DisplayId id() const override { return info_.id; }
    util::Result<vorn::DisplayUuid> uuid() const override { return info_.uuid; }
    // Display-local: the origin is always (0, 0).
    vorn::Bounds<vorn::Pixels> bounds() const override { return {{}, info_.desktop_bounds.size}; }
    vorn::Bounds<vorn::Pixels> visible_bounds() const override { return info_.visible_bounds; }
    std::optional<vorn::Duration> refresh_interval() const override { return info_.refresh_interval; }

    MonitorInfo const& info() const { return info_; }
    // Where a new window goes on this display when none is given, display-local.
    vorn::Bounds<vorn::Pixels> default_bounds() const;

private:
    MonitorInfo info_;
};

}  // namespace vorn_linux
