#pragma once

#include "vorn/geometry/geometry.h"

namespace vorn_linux {

// The device-pixel bitmap bounds of a glyph box given in pixels with y growing upwards: flipped to
// y down, the corners rounded outwards, and one pixel of room on every side for anti-aliasing and
// sub-pixel shifts.
vorn::Bounds<vorn::DevicePixels> padded_raster_bounds(vorn::Bounds<float> y_up_box);

}  // namespace vorn_linux
