#pragma once

#include "vorn/geometry/color.h"

namespace theme::canvas {

// `weight` of `a` and the rest of `b`, blended channel by channel in RGB (alpha too).
vorn::Hsla mix(vorn::Hsla a, vorn::Hsla b, float weight);

}  // namespace theme::canvas
