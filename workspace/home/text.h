#pragma once

#include <utility>

#include "theme/theme.h"
#include "vorn/geometry/length.h"

namespace workspace::home {

// The theme's interface face at `weight` with the size, line height and letter spacing the home's
// texts each name exactly.
template <typename S>
S text_style(S element, theme::Theme const& theme, float weight, vorn::AbsoluteLength size, vorn::DefiniteLength line_height,
             float tracking)
{
    vorn::Font font = theme.font(theme::TypeStyle{});
    font.weight = weight;
    return std::move(element).font(font).text_size(size).line_height(line_height).letter_spacing(tracking);
}

}  // namespace workspace::home
