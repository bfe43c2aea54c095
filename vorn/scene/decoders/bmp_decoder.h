#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A Windows bitmap file as one BGRA frame: 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed or
// described by bit masks. Run-length encoded bitmaps are refused.
util::Result<ImageFrame> decode_bmp(std::span<std::uint8_t const> bytes);

// The bitmap of an icon entry: the same header without the file header in front, stored twice as
// high as the picture because a one-bit mask follows the colour rows. The mask is not read.
util::Result<ImageFrame> decode_icon_bitmap(std::span<std::uint8_t const> bitmap);

}  // namespace vorn
