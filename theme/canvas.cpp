// Blending two colours channel by channel.

#include "theme/canvas.h"

namespace theme::canvas {

// The weight is not clamped: 0.25 of a red of 1 over a red of 0 gives 0.25, while a weight above 1
// overshoots `a`.
vorn::Hsla mix(vorn::Hsla a, vorn::Hsla b, float weight)
{
    vorn::Rgba const x = vorn::Rgba::from(a);
    vorn::Rgba const y = vorn::Rgba::from(b);
    auto blend = [weight](float first, float second) { return weight * first + (1.0f - weight) * second; };
    return vorn::Hsla::from(vorn::Rgba{blend(x.r, y.r), blend(x.g, y.g), blend(x.b, y.b), blend(x.a, y.a)});
}

}  // namespace theme::canvas
