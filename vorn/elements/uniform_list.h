#pragma once

// A scrolled list whose rows all have one height, which lays out and paints only the rows in view:
// what lies above and below them is two empty spacers of the rows' total height, so the list
// scrolls as far as if every row were there. A list of thousands of rows costs a frame what the
// rows on screen cost.

#include <cstddef>
#include <functional>

#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace vorn {

struct VisibleRows {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(VisibleRows, VisibleRows) = default;
};

// The rows a viewport of `height` shows at vertical scroll `offset` (never positive), with one
// more row on either side so that a frame scrolled a little further still finds its rows drawn.
VisibleRows visible_rows(std::size_t count, Pixels row_height, Pixels offset, Pixels height);

// The list, scrolled by `handle`. It reads the handle's offset and the height it was drawn at
// last frame (the window's height before the first); style it as any element that scrolls (a
// height or a flex share). Rows are made by `render_row` only for the rows in view.
Div uniform_list(ElementId id, std::size_t count, Pixels row_height, ScrollHandle const& handle, Window const& window,
                 std::function<AnyElement(std::size_t)> const& render_row);

}  // namespace vorn
