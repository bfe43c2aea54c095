#pragma once

#include <cstdint>
#include <span>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// The largest picture of an icon file, a PNG or a bitmap, as one BGRA frame.
util::Result<ImageFrame> decode_ico(std::span<std::uint8_t const> bytes);

}  // namespace vorn
