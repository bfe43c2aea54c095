// The scrolled list of rows of one height that draws only the rows in view.

#include "vorn/elements/uniform_list.h"

#include <algorithm>
#include <cmath>

#include "vorn/window/window.h"

namespace vorn {

// Turns the scroll offset into a half-open range of row indices. With 100 rows of 20, offset -50
// and height 100, the view spans 50 to 150, which touches rows 2 to 7; the extra row on either
// side makes it {1, 9}.
VisibleRows visible_rows(std::size_t count, Pixels row_height, Pixels offset, Pixels height)
{
    // Also keeps the divisions below from dividing by zero.
    if (count == 0 || row_height.value <= 0.0f) {
        return {};
    }
    float const top = std::max(-offset.value, 0.0f);
    auto const first = static_cast<std::size_t>(std::floor(top / row_height.value));
    auto const last = static_cast<std::size_t>(std::ceil((top + std::max(height.value, 0.0f)) / row_height.value));
    // The test for zero keeps the unsigned subtraction from wrapping at the top of the list.
    std::size_t const start = std::min(first > 0 ? first - 1 : 0, count);
    std::size_t const end = std::min(last + 1, count);
    return {start, std::max(start, end)};
}

Div uniform_list(ElementId id, std::size_t count, Pixels row_height, ScrollHandle const& handle, Window const& window,
                 std::function<AnyElement(std::size_t)> const& render_row)
{
    Pixels height = handle.bounds().size.height;
    if (height.value <= 0.0f) {
        height = window.viewport_size().height;
    }
    VisibleRows const rows = visible_rows(count, row_height, handle.offset().y, height);
    // Continuing that example, the spacers are 20 and 1820 high around eight rows of 160, together
    // the full 2000.
    Div column = div().flex().flex_col().flex_none().child(
        div().flex_none().h(px(row_height.value * static_cast<float>(rows.start))));
    for (std::size_t i = rows.start; i < rows.end; ++i) {
        // The fixed-height wrapper keeps a row's content from changing the total.
        column = std::move(column).child(div().flex_none().h(row_height).child(render_row(i)));
    }
    column = std::move(column).child(div().flex_none().h(px(row_height.value * static_cast<float>(count - rows.end))));
    return div().id(std::move(id)).overflow_y_scroll().track_scroll(handle).child(std::move(column));
}

}  // namespace vorn
