// An SVG element's transformation as a matrix about its centre.

#include "vorn/elements/svg_transformation.h"

#include <cmath>

namespace vorn {

TransformationMatrix Transformation::into_matrix(Bounds<Pixels> bounds, float scale_factor) const
{
    float const cos = std::cos(rotate);
    float const sin = std::sin(rotate);
    // Steps that change nothing are skipped, so the identity gives exactly the identity matrix.
    if (cos == 1.0f && sin == 0.0f && scale.width == 1.0f && scale.height == 1.0f && translate.x.value == 0.0f &&
        translate.y.value == 0.0f) {
        return TransformationMatrix::unit();
    }
    Point<Pixels> const center = bounds.center();
    float const cx = center.x.value * scale_factor;
    float const cy = center.y.value * scale_factor;
    // rotate · scale
    float const a = cos * scale.width;
    float const b = -sin * scale.height;
    float const c = sin * scale.width;
    float const d = cos * scale.height;
    TransformationMatrix m;
    m.rotation_scale[0][0] = a;
    m.rotation_scale[0][1] = b;
    m.rotation_scale[1][0] = c;
    m.rotation_scale[1][1] = d;
    // translate(c·s + t·s) · (rotate · scale) · translate(−c·s)
    m.translation[0] = cx + translate.x.value * scale_factor - (a * cx + b * cy);
    m.translation[1] = cy + translate.y.value * scale_factor - (c * cx + d * cy);
    return m;
}

}  // namespace vorn
