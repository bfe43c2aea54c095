#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// A QOI picture as one straight-alpha BGRA frame.
util::Result<ImageFrame> decode_qoi(std::span<std::uint8_t const> bytes);

}  // namespace vorn
