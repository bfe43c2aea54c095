#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "util/error.h"
#include "vorn/scene/image.h"

namespace vorn {

// One straight-alpha BGRA frame as an RGBA PNG in memory, compressed for speed over size (small
// pictures made while the writer waits), each row's filter chosen adaptively.
util::Result<std::vector<std::uint8_t>> encode_png(ImageFrame const& frame);

}  // namespace vorn
