#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A TIFF's first picture as one straight-alpha BGRA frame, turned by its orientation tag.
util::Result<ImageFrame> decode_tiff(std::span<std::uint8_t const> bytes);

}  // namespace vorn
