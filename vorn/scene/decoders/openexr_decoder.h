#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// The first part of an OpenEXR file, scanlines or tiles in any of the format's compressions, as
// one BGRA frame of its data window. Red, green, blue and alpha channels (or luminance Y) are read
// as linear values, clamped to 0..1 and scaled to 8 bits; a part without alpha is opaque.
util::Result<ImageFrame> decode_openexr(std::span<std::uint8_t const> bytes);

}  // namespace vorn
