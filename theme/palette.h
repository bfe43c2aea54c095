#pragma once

// The named colours and shadows every view draws with, one palette for the light appearance and
// one for the dark.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "theme/palette_table.h"
#include "vorn/geometry/color.h"
#include "vorn/style/style.h"

namespace theme {

struct Palette {
    std::vector<vorn::BoxShadow> shadow_none;
    std::vector<vorn::BoxShadow> shadow_popover;
    std::vector<vorn::BoxShadow> shadow_large;
    std::vector<vorn::BoxShadow> shadow_card;

#define ORLITH_THEME_COLOUR_FIELD(index, name, light, light_alpha, dark, dark_alpha) vorn::Hsla name;
    ORLITH_THEME_COLOURS(ORLITH_THEME_COLOUR_FIELD)
#undef ORLITH_THEME_COLOUR_FIELD

    static constexpr std::size_t colour_count = 104;

    // The colour at `index` in field order, and its name; for sheets and checks that walk them all.
    vorn::Hsla const& colour(std::size_t index) const;
    static std::string_view colour_name(std::size_t index);

    static Palette light();
    static Palette dark();
};

}  // namespace theme
