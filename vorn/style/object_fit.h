#pragma once

#include <cstdint>

#include "vorn/geometry/geometry.h"

namespace vorn {

// How an image is placed inside its box.
enum class ObjectFit : std::uint8_t { Fill, Contain, Cover, ScaleDown, None };

// The image's bounds for a box and the image's size. The image's device pixels are taken as
// logical pixels, without a scale factor.
Bounds<Pixels> get_bounds(ObjectFit fit, Bounds<Pixels> box, Size<DevicePixels> image_size);

}  // namespace vorn
