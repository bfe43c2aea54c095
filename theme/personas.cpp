// The reader-lens personas' chip colours for the light and the dark look.

#include "theme/personas.h"

#include <cstdint>

namespace theme {

namespace persona_table {

struct Pair {
    std::uint32_t background;
    std::uint32_t text;
};

// Each persona keeps one hue in both looks: a pale tint under deep text in light, a deep tint under
// pale text in dark, so a chip reads as the same reader whichever look is on.
constexpr std::array<Pair, persona_count> light{{
    {0xFDE8E8, 0x9B1C1C},  // critic: red
    {0xFEF3C7, 0x92400E},  // cheerleader: amber
    {0xF3E8FF, 0x6B21A8},  // poet: violet
    {0xE0EDFF, 0x1E4FA8},  // editor: blue
    {0xDCFCE7, 0x166534},  // plotter: green
    {0xDDF4F7, 0x155E75},  // reader: teal
}};
constexpr std::array<Pair, persona_count> dark{{
    {0x3B1517, 0xFCA5A5},
    {0x3A2A0D, 0xFCD34D},
    {0x2E1A42, 0xD8B4FE},
    {0x172A4A, 0x9CC3FF},
    {0x12321F, 0x86EFAC},
    {0x0F2F36, 0x7DD3E0},
}};

}  // namespace persona_table

ChipColours persona_chip(std::size_t index, bool dark)
{
    auto const& pair = (dark ? persona_table::dark : persona_table::light).at(index);
    return {vorn::rgb(pair.background), vorn::rgb(pair.text)};
}

}  // namespace theme
