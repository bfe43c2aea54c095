#pragma once

#include <cstdint>

#include "vorn/geometry/geometry.h"

namespace vorn {

using TooltipId = std::uint64_t;

// The tooltip the last frame drew, and where.
struct DrawnTooltip {
    TooltipId id = 0;
    Bounds<Pixels> bounds;
};

}  // namespace vorn
