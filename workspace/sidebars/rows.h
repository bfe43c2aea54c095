#pragma once

// What the sidebars' long lists share: every row is one row frame high with a pixel between rows,
// so the lists draw only the rows in view; a title that fades out where it is cut; and a right
// press that opens the row's menu.

#include <utility>

#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"

namespace workspace::sidebars {

inline constexpr float row_rems = 1.75f;
inline constexpr float row_gap = 1.0f;  // px

// A list row's height at the window's rem size, the gap under it included.
vorn::Pixels row_height(vorn::Window const& window);
// `row` in its slot of the list.
vorn::AnyElement list_row(vorn::Pixels height, vorn::AnyElement row);
vorn::AnyElement faded_title(util::SharedString title);
// The column of a sidebar's navigation rows, above its list.
vorn::Div navigation_rows();

// The listener of a right press on a row that runs `open(T&, at, Window&, Context<T>&)` to open the
// row's menu at the pointer. It opens once the press has closed the menu it fell outside of, so
// that a press closing this row's own menu leaves it closed.
template <typename T, typename F>
auto menu_on_right_press(vorn::WeakEntity<T> self, F open)
{
    return [self = std::move(self), open = std::move(open)](vorn::MouseDownEvent const& event, vorn::Window& window,
                                                            vorn::App& app) {
        app.stop_propagation();
        (void)self.update(app, [&](T&, vorn::Context<T>& cx) {
            cx.defer_in(window, [open, at = event.position](T& state, vorn::Window& window, vorn::Context<T>& cx) {
                open(state, at, window, cx);
            });
        });
    };
}

template <typename T, typename F>
auto menu_on_right_press(vorn::Context<T>& cx, F open)
{
    return menu_on_right_press(cx.weak_entity(), std::move(open));
}

}  // namespace workspace::sidebars
