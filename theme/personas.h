#pragma once

// The reader-lens personas' chip colours, one background and text pair per persona in persona
// order (critic, cheerleader, poet, editor, plotter, reader), for the light and the dark look.

#include <array>
#include <cstddef>

#include "vorn/geometry/color.h"

namespace theme {

struct ChipColours {
    vorn::Hsla background;
    vorn::Hsla text;
};

inline constexpr std::size_t persona_count = 6;

// The pair of persona `index` (0 to 5) in the light or the dark look.
ChipColours persona_chip(std::size_t index, bool dark);

}  // namespace theme
