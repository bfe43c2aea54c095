#pragma once

#include "vorn/geometry/length.h"
#include "vorn/layout/layout_style.h"
#include "vorn/style/style.h"

namespace vorn::layout {

// The framework's lengths in the facility's device pixels. Rems are multiplied by the rem size,
// then everything by the scale factor, then snapped once, so the facility never meets a fraction
// of a device pixel in a style. Fractions stay fractions of the containing block.
Dimension to_layout_length(Length const& length, Pixels rem_size, float scale_factor);
LengthPercentage to_layout_length(DefiniteLength const& length, Pixels rem_size, float scale_factor);
// Border widths: zero stays zero; anything else is at least one device pixel.
LengthPercentage to_layout_border(AbsoluteLength const& width, Pixels rem_size, float scale_factor);
float to_layout_scrollbar_width(AbsoluteLength const& width, Pixels rem_size, float scale_factor);
Edges<Dimension> to_layout_style(Edges<Length> const& edges, Pixels rem_size, float scale_factor);

// The whole style: box sizing is border box, justify items and justify self are left unset, and
// the fields that play no part in layout (colours, shadows, text, scrolling switches) are ignored.
LayoutStyle to_layout_style(Style const& style, Pixels rem_size, float scale_factor);

}  // namespace vorn::layout
