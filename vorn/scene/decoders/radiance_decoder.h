#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A Radiance HDR picture (RGBE, run-length encoded or flat) as one BGRA frame, its linear values
// clamped to 0..1 and scaled to 8 bits.
util::Result<ImageFrame> decode_radiance(std::span<std::uint8_t const> bytes);

}  // namespace vorn
