// The program's one cubic Bézier easing curve.

#include "theme/easing.h"

#include <algorithm>

namespace theme {

namespace {

float midpoint(float lo, float hi) { return static_cast<float>((static_cast<double>(lo) + static_cast<double>(hi)) * 0.5); }

// The curve's coordinate at parameter u for the inner control values c1 and c2.
float coordinate(float u, float c1, float c2)
{
    float const k = (1.0f - u) * 3.0f;
    return u * u * u + (c1 * ((1.0f - u) * k * u) + c2 * (k * u * u));
}

}  // namespace

float Easing::ease(float progress) const
{
    float const p = std::clamp(progress, 0.0f, 1.0f);
    // A curve whose x flattens at its end, as (0.4, 0, 1, 1) does, reaches x = 1 in single
    // precision before its parameter does, and the solve would stop one step short of 1. A motion
    // at its end must stand exactly at its end, so that its value compares equal to it.
    if (p == 1.0f) {
        return 1.0f;
    }
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        float const m = midpoint(lo, hi);
        if (coordinate(m, x1, x2) < p) {
            lo = m;
        } else {
            hi = m;
        }
    }
    return coordinate(midpoint(lo, hi), y1, y2);
}

}  // namespace theme
