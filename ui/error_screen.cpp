// The full-page error screen.

#include "ui/error_screen.h"

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::error_screen {

// Builds the error page as one tree of divs: the title and message go into a column of at most 32
// rem, the owner's children into a wrapping row under them, and the column is centred in a page
// that scrolls. Colours and type come from the app's active theme, read on each call. The call
// consumes the screen: its children are moved into the tree, so a later render needs a new
// ErrorScreen.
vorn::AnyElement ErrorScreen::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    // The lines take the column's width, so that a long message wraps inside it rather than
    // spilling past both of its edges.
    vorn::Div title_line = type_style(vorn::div().w_full().text_color(palette.*roles::text), theme::type_scale::title, theme).child(title);
    vorn::Div message_line =
        type_style(vorn::div().w_full().mt(vorn::rems(0.25f)).text_color(palette.*roles::text_secondary), theme::type_scale::body, theme)
            .child(message);
    // The id makes the column a node for assistive technology, which the alert description below
    // needs to attach to.
    vorn::Div column = vorn::div()
                           .id("error-screen-content")
                           .flex()
                           .flex_col()
                           .items_center()
                           .w_full()
                           .max_w(vorn::rems(32.0f))
                           .text_center()
                           .child(std::move(title_line))
                           .child(std::move(message_line));
    if (alert) {
        // The framework's roles have no alert; a labelled group carries the announcement.
        column = std::move(column).aria([&](vorn::AriaProperties& aria) { aria.description = util::SharedString("alert"); });
    }
    // With no children the row is left out altogether, and its 1 rem top margin with it.
    if (!children.empty()) {
        vorn::Div row = type_style(vorn::div()
                                       .mt(vorn::rems(1.0f))
                                       .w_full()
                                       .flex()
                                       .flex_row()
                                       .flex_wrap()
                                       .items_center()
                                       .justify_center()
                                       .gap(vorn::rems(0.5f))
                                       .text_color(palette.*roles::text_secondary),
                                   theme::type_scale::body, theme);
        for (vorn::AnyElement& child : children) {
            row = std::move(row).child(std::move(child));
        }
        column = std::move(column).child(std::move(row));
    }
    // The inner box is at least as tall as the page rather than exactly so: a short message is
    // centred in it, while a long one makes it grow and the outer div scroll, with the top still
    // in reach.
    return vorn::into_any_element(vorn::div()
                                      .id(id)
                                      .size_full()
                                      .overflow_y_scroll()
                                      .bg(palette.*roles::background)
                                      .child(vorn::div()
                                                 .flex()
                                                 .min_h(vorn::relative(1.0f))
                                                 .p(vorn::rems(2.0f))
                                                 .items_center()
                                                 .justify_center()
                                                 .child(std::move(column))));
}

}  // namespace ui::error_screen
