// The disclosure row that shows or hides content.

#include "ui/disclosure.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/roles.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::disclosure {

// Draws a clickable row with a chevron and a label, and below it the content while open is set.
// The open flag is only read: a click calls on_toggle, and its owner has to render again with the
// new value. The same focus handle is tracked by the row and asked about for the ring, so the ring
// follows the row's own focus.
vorn::AnyElement Disclosure::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::FocusHandle const handle = tab_stop(id, window, app);
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    vorn::Hsla const secondary = palette.*roles::text_secondary;

    vorn::Div row = vorn::div()
                        .id(id)
                        .role(vorn::A11yRole::Button)
                        .aria_label(label)
                        .aria([&](vorn::AriaProperties& aria) { aria.expanded = open; })
                        .track_focus(handle)
                        .relative()
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(vorn::rems(0.25f))
                        .cursor_pointer()
                        .text_color(secondary)
                        .child(icon::Icon{open ? icon::IconName::ChevronDown : icon::IconName::ChevronRight, 0.875f, secondary})
                        .child(label);
    // An absolute child, placed against the relative row, so showing it doesn't shift the layout.
    // It lies 4 pixels outside the row, and its radius grows by the same 4: at a 16 pixel rem, 6 +
    // 4 = 10.
    if (shows_focus_ring(handle, window)) {
        row = std::move(row).child(vorn::div()
                                       .absolute()
                                       .inset(vorn::px(-4))
                                       .border_2()
                                       .border_color(palette.*roles::focus_ring)
                                       .rounded(vorn::px(0.375f * window.rem_size().value + 4.0f)));
    }
    if (on_toggle) {
        row = std::move(row).on_click(std::move(*on_toggle));
    }
    vorn::Div column = vorn::div().flex().flex_col().w_full().min_w(vorn::px(0)).gap(vorn::rems(0.25f)).child(std::move(row));
    if (centered) {
        column = std::move(column).items_center();
    }
    // Content is added beside the row, not inside it, so clicks on it don't toggle. While closed
    // it is left out of the tree altogether.
    if (open) {
        for (vorn::AnyElement& element : content) {
            column = std::move(column).child(std::move(element));
        }
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace ui::disclosure
