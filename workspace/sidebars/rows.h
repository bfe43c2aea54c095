#pragma once

// What the sidebars' long lists share: every row is one row frame high with a pixel between rows,
// so the lists draw only the rows in view; and a title that fades out where it is cut.

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace workspace::sidebars {

inline constexpr float row_rems = 1.75f;
inline constexpr float row_gap = 1.0f;  // px

// A list row's height at the window's rem size, the gap under it included.
vorn::Pixels row_height(vorn::Window const& window);
// `row` in its slot of the list.
vorn::AnyElement list_row(vorn::Pixels height, vorn::AnyElement row);
vorn::AnyElement faded_title(util::SharedString title);

}  // namespace workspace::sidebars
