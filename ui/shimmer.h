#pragma once

// One line of status text (work under way) with a soft highlight band sweeping across it every
// three seconds: the band recolours the characters it passes, each by how near it is to the
// band's middle, and rests past the end for the last 1.2 s of each loop.

#include <cstddef>
#include <utility>
#include <vector>

#include "theme/type_scale.h"
#include "util/shared_string.h"
#include "vorn/element/element_id.h"
#include "vorn/elements/div.h"
#include "vorn/text/window_text_system.h"

namespace ui::shimmer {

// A character of the line: its bytes in the text and its horizontal centre in the shaped line.
struct Character {
    std::size_t start = 0;
    std::size_t end = 0;
    float center = 0.0f;
};

// Each character of `text` in order, with its centre: the mean of the x of the first glyph drawn
// from its start or later and of the first glyph drawn from its end or later, a missing glyph
// counting as the line's width.
std::vector<Character> measure(std::string_view text, vorn::ShapedLine const& line);

// How strongly a character with centre `center` is lit when the band's left edge is at `left`:
// 0 outside the band, rising evenly to full strength 0.4 band widths in.
float strength(float center, float left, float band_width);

// Where the band's left edge is at progress `x` of a loop, for a line `line_width` wide: from
// wholly left of the line to wholly right of it over the first 60% of the loop, then resting.
float band_left(float x, float band_width, float line_width);

class Shimmer {
public:
    Shimmer(vorn::ElementId id, util::SharedString text, vorn::Hsla color, theme::TypeStyle const& style)
        : id_(std::move(id)), text_(std::move(text)), color_(color), style_(style)
    {
    }

    vorn::Div render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::ElementId id_;
    util::SharedString text_;
    vorn::Hsla color_;
    theme::TypeStyle style_;
};

}  // namespace ui::shimmer
