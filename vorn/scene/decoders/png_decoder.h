#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A PNG as one straight-alpha BGRA frame. Sixteen-bit samples keep their high byte, a transparent
// colour becomes transparent pixels, and gamma is left as stored.
util::Result<ImageFrame> decode_png(std::span<std::uint8_t const> bytes);

}  // namespace vorn
