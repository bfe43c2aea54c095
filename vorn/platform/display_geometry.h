#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/platform/display.h"

namespace vorn {

// The bounds a new window gets on a display of this size when none are given: at most 1536 by
// 1095, centred. Display-local.
Bounds<Pixels> default_window_bounds(Size<Pixels> display);

// The part of a monitor that the desktop's panels leave free, display-local: the monitor's
// rectangle (desktop coordinates) cut by the work area; the whole monitor when there is no work
// area or the two do not meet.
Bounds<Pixels> visible_bounds_in(Bounds<Pixels> monitor, std::optional<Bounds<Pixels>> work_area);

// One frame at `hz`, to the nearest nanosecond; none unless the rate is finite and positive.
std::optional<Duration> refresh_interval_from_hz(double hz);

// The frame interval of a display that reports no refresh rate (a virtual screen, such as the
// tests' X server): 60 Hz, unless `setting` (the environment's VORN_UNRATED_DISPLAY_HZ) is a
// whole rate from 1 to 240.
Duration unrated_refresh_interval(std::optional<std::string_view> setting);
// The same, from this process's VORN_UNRATED_DISPLAY_HZ.
Duration unrated_refresh_interval();

// The refresh rate of a display mode from its timings: the pixel clock over the pixels of a whole
// frame, blanking included (a double-scanned mode sends every line twice, an interlaced one half
// the lines per field). None when the timings give no rate.
std::optional<double> refresh_hz_from_mode(std::uint32_t dot_clock, std::uint16_t htotal, std::uint16_t vtotal,
                                           bool double_scan, bool interlace);

// A display id that stays the same across restarts and ports: from the EDID's vendor, product and
// serial when the monitor sends one (with the output's name mixed in when it carries no serial, so
// two identical monitors still differ), else from the output's name alone.
DisplayId display_id_from_edid(std::span<std::uint8_t const> edid, std::string_view output_name);
// The display's UUID, as stable as its id and made from the same parts.
DisplayUuid display_uuid_from_edid(std::span<std::uint8_t const> edid, std::string_view output_name);

}  // namespace vorn
