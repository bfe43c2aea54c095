#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vorn/geometry/geometry.h"

struct xcb_connection_t;

namespace vorn_linux {

// Gives `window` the input region of an overlay through the SHAPE extension: the X server itself
// then hands presses outside the rectangles to whatever lies below. `region` is in logical pixels
// and scaled by `scale` to the window's device pixels; none lets the whole window take input
// again, an empty list none of it. False when the server has no SHAPE extension (logged once).
bool set_input_shape(xcb_connection_t* connection, std::uint32_t window,
                     std::optional<std::vector<vorn::Bounds<vorn::Pixels>>> const& region, float scale);

}  // namespace vorn_linux
