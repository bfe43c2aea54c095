// The rotation of a transformation matrix about a point.

#include "vorn/scene/primitives.h"

#include <cmath>

namespace vorn {

TransformationMatrix TransformationMatrix::rotate_about(Point<ScaledPixels> center, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    TransformationMatrix m;
    m.rotation_scale[0][0] = c;
    m.rotation_scale[0][1] = -s;
    m.rotation_scale[1][0] = s;
    m.rotation_scale[1][1] = c;
    // Keep the centre in place: t = center - R * center.
    m.translation[0] = center.x.value - (c * center.x.value - s * center.y.value);
    m.translation[1] = center.y.value - (s * center.x.value + c * center.y.value);
    return m;
}

}  // namespace vorn
