#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A netpbm picture, plain or raw (P1 to P6) or an arbitrary map (P7), as one straight-alpha BGRA
// frame. Samples of any maximum value are scaled to 8 bits.
util::Result<ImageFrame> decode_pnm(std::span<std::uint8_t const> bytes);

}  // namespace vorn
