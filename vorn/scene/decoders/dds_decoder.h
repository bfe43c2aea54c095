#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// The first surface (top mipmap level, first face or slice) of a DirectDraw Surface as one
// straight-alpha BGRA frame: uncompressed RGB, luminance or alpha with bit masks, and the BC1 to
// BC3 block formats, in the classic header or the extended one.
util::Result<ImageFrame> decode_dds(std::span<std::uint8_t const> bytes);

}  // namespace vorn
