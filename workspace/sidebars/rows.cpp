// What the sidebars' long lists share.

#include "workspace/sidebars/rows.h"

#include "ui/faded_end.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace workspace::sidebars {

// At a 16 px rem this is 1.75 * 16 + 1 = 29 px.
vorn::Pixels row_height(vorn::Window const& window) { return vorn::px(row_rems * window.rem_size().value + row_gap); }

// The gap is padding inside the slot, so `height` must already include it: of 29 px the row gets
// 28.
vorn::AnyElement list_row(vorn::Pixels height, vorn::AnyElement row)
{
    return vorn::into_any_element(vorn::div().flex_none().h(height).pb(vorn::px(row_gap)).child(std::move(row)));
}

vorn::Div navigation_rows()
{
    return vorn::div().flex().flex_col().flex_none().gap(vorn::px(1)).p_x(vorn::rems(0.625f)).mt(vorn::rems(0.125f));
}

// The zero minimum width lets the title become narrower than its text; otherwise it would widen
// the row and never be cut.
vorn::AnyElement faded_title(util::SharedString title)
{
    return vorn::into_any_element(vorn::div()
                                      .flex_1()
                                      .min_w(vorn::px(0))
                                      .overflow_hidden()
                                      .whitespace_nowrap()
                                      .child(ui::faded_end::FadedEnd(vorn::into_any_element(std::move(title)))));
}

}  // namespace workspace::sidebars
