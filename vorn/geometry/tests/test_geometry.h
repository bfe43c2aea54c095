#pragma once

#include "vorn/geometry/geometry.h"

// Rectangles and points from plain numbers, so a test's cases read as the layout they describe.
namespace vorn::testing {

inline Bounds<Pixels> rect(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }

inline Bounds<ScaledPixels> scaled_rect(float x, float y, float w, float h)
{
    return {{ScaledPixels(x), ScaledPixels(y)}, {ScaledPixels(w), ScaledPixels(h)}};
}

inline Point<Pixels> at(float x, float y) { return {px(x), px(y)}; }

}  // namespace vorn::testing
