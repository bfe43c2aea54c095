#pragma once

// How an SVG element's drawn shape is scaled, rotated and moved about the element's centre,
// without changing its layout.

#include "vorn/geometry/geometry.h"
#include "vorn/scene/primitives.h"

namespace vorn {

struct Transformation {
    Size<float> scale{1.0f, 1.0f};
    Point<Pixels> translate{};
    // Radians; with the device y axis pointing down a positive angle turns clockwise on screen.
    float rotate = 0.0f;

    static Transformation scaled(Size<float> factors) { return {factors, {}, 0.0f}; }
    static Transformation translated(Point<Pixels> by) { return {{1.0f, 1.0f}, by, 0.0f}; }
    static Transformation rotated(float radians) { return {{1.0f, 1.0f}, {}, radians}; }

    // The matrix in device pixels for an element with `bounds` at `scale_factor`: about the
    // centre, scale, then rotate, then move by the translation.
    TransformationMatrix into_matrix(Bounds<Pixels> bounds, float scale_factor) const;
};

}  // namespace vorn
