// The form row around a control.

#include "ui/field.h"

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::field {

// Assembles the row from the top down: a label line, then a body holding the control, the hint and
// the error, the last two left out when absent. The control and accessory are moved into the
// result, so a Field renders once. One palette is chosen first and colours each text the row
// itself adds.
vorn::AnyElement Field::render(vorn::Window&, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // An unset `dark` takes the theme's current palette; true forces theme.dark and false
    // theme.light, whatever the theme itself is showing.
    theme::Palette const& palette = !dark ? theme.palette() : *dark ? theme.dark : theme.light;
    vorn::Div label_line = vorn::div().flex().flex_row().items_center().justify_between().gap(vorn::rems(0.5f)).min_w(vorn::px(0));
    label_line = std::move(label_line)
                     .child(type_style(vorn::div().text_color(palette.*roles::text_secondary), theme::type_scale::small_medium, theme)
                                .child(label));
    // justify_between pushes the accessory to the right end; without one the label stays at the
    // left.
    if (accessory) {
        label_line = std::move(label_line).child(std::move(*accessory));
    }
    vorn::Div body = vorn::div().flex().flex_col().gap(vorn::rems(0.25f)).min_w(vorn::px(0)).child(std::move(control));
    if (hint) {
        body = std::move(body).child(
            type_style(vorn::div().text_color(palette.*roles::text_muted), theme::type_scale::small, theme).child(*hint));
    }
    if (error) {
        // An alert, so that a screen reader says the error as it appears rather than only when
        // the writer happens to reach it.
        body = std::move(body).child(type_style(vorn::div()
                                                    .id(vorn::ElementId("error"))
                                                    .role(vorn::A11yRole::Alert)
                                                    .aria_label(*error)
                                                    .text_color(palette.*roles::text_error),
                                                theme::type_scale::small, theme)
                                         .child(*error));
    }
    // With the label as its id, the row gives the error line's fixed id a scope of its own, so
    // sibling fields need different labels. `spacious` widens only the gap between label line and
    // body; the gaps inside the body stay at 0.25 rem.
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId(label))
                                      .flex()
                                      .flex_col()
                                      .gap(vorn::rems(spacious ? 0.75f : 0.25f))
                                      .min_w(vorn::px(0))
                                      .child(std::move(label_line))
                                      .child(std::move(body)));
}

}  // namespace ui::field
