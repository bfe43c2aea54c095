#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A baseline or progressive JPEG as one opaque BGRA frame, turned by its EXIF orientation. CMYK
// pictures are taken as the inverted ink that Adobe's writers store.
util::Result<ImageFrame> decode_jpeg(std::span<std::uint8_t const> bytes);

}  // namespace vorn
