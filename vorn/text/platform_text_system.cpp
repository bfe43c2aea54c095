// How much a glyph drawn in a colour is thickened, by the colour's luminance.

#include "vorn/text/platform_text_system.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::uint8_t dilation_for_luminance(Hsla color)
{
    Rgba rgb = Rgba::from(color);
    float r = std::clamp(rgb.r, 0.0f, 1.0f);
    float g = std::clamp(rgb.g, 0.0f, 1.0f);
    float b = std::clamp(rgb.b, 0.0f, 1.0f);
    float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    return static_cast<std::uint8_t>(std::clamp(std::floor(luminance * 4.0f + 0.5f), 0.0f, 4.0f));
}

}  // namespace vorn
