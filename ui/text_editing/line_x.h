#pragma once

// Where an offset sits on a shaped line, and which offset sits nearest to an x.

#include <cstddef>

#include "vorn/text/line_layout.h"

namespace ui::text_editing {

// The x of the first glyph whose character starts at or after `index`, else the line's width.
vorn::Pixels x_for_index(vorn::LineLayout const& line, std::size_t index);

// The index of the glyph nearest to `x` among the first at or after it and the one before it;
// past the last glyph, the line's length (a one-byte line rounds at half its width).
std::size_t closest_index_for_x(vorn::LineLayout const& line, vorn::Pixels x);

}  // namespace ui::text_editing
