#pragma once

// One entry of the type scale applied to an element in a single call: the theme's face of the
// entry with its weight, the size in rems, the line height as a multiple of the size and the
// letter spacing. Colour, alignment and wrapping stay as the element had them.

#include <string_view>
#include <utility>

#include "theme/theme.h"
#include "vorn/geometry/length.h"

namespace vorn {
class Window;
}  // namespace vorn

namespace ui {

// The width in pixels of `text` set on one line in `style`, at the window's rem size: for controls
// whose parts are placed by their labels' widths (a sliding thumb under the chosen one).
float type_width(std::string_view text, theme::TypeStyle const& style, theme::Theme const& theme, vorn::Window& window);

template <typename S>
S type_style(S element, theme::TypeStyle const& style, theme::Theme const& theme)
{
    return std::move(element)
        .font(theme.font(style))
        .text_size(vorn::rems(style.size))
        .line_height(vorn::relative(style.line_height))
        .letter_spacing(style.tracking);
}

}  // namespace ui
