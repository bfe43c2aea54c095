// The sidebars' rows.

#include "workspace/shell/nav_row.h"

#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace workspace::shell {

// Builds a sidebar row in layers: the theme yields a text, hover and selected colour, a container
// applies them with the shared size and type, and the whole row adds icon, label, trailing
// element, press handling and companion target. The colours are looked up from the active theme on
// every call, so a theme change shows at the next render. Rendering consumes the row, because its
// trailing element and click handler are moved out of it.
RowColours row_colours(theme::Theme const& theme)
{
    theme::Palette const& p = theme.palette();
    if (theme.translucent_sidebar) {
        return {p.nav_active, p.tone_63, p.tone_64};
    }
    return {p.nav_active, p.tone_60, p.tone_61};
}

vorn::Div row_frame(vorn::ElementId id, bool selected, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    RowColours const colours = row_colours(theme);
    vorn::Div row = ui::type_style(vorn::div()
                                       .id(std::move(id))
                                       .relative()
                                       .flex()
                                       .items_center()
                                       .flex_none()
                                       .w_full()
                                       .h(vorn::rems(1.75f))
                                       .rounded(vorn::rems(0.5f))
                                       .text_color(colours.text)
                                       .cursor_pointer(),
                                   theme::type_scale::body, theme);
    // A selected row returns before the hover style is attached, so its fill stays the same under
    // the pointer.
    if (selected) {
        return std::move(row).bg(colours.selected);
    }
    return std::move(row).hover([&](vorn::StyleRefinement s) {
        s.background = vorn::solid_background(colours.hover);
        return s;
    });
}

vorn::AnyElement NavRow::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::Hsla const text = row_colours(theme::ActiveTheme::theme(app)).text;
    vorn::Div row = row_frame(id, selected, app)
                        .role(vorn::A11yRole::Button)
                        .aria_label(label)
                        // The row of the place shown (a settings section, the library) is the
                        // selected one of its set.
                        .aria([&](vorn::AriaProperties& aria) { aria.selected = selected; })
                        .flex_row()
                        .gap(vorn::rems(0.5f))
                        .pl(vorn::rems(0.625f))
                        .pr(vorn::rems(0.125f))
                        .child(ui::icon::Icon{icon, 0.875f, text})
                        .child(vorn::div().min_w(vorn::px(0)).overflow_hidden().whitespace_nowrap().text_ellipsis().child(util::SharedString(label)));
    if (trailing) {
        row = std::move(row).child(std::move(*trailing));
    }
    // Only a row with a handler goes through the focus and press wrappers. The 0.5 repeats
    // row_frame's corner rounding in rems, turned into pixels by the window's rem size: with a 16
    // px rem it is 8 px. Change both together.
    if (on_click) {
        row = ui::press::clicks_alone(ui::reachable(std::move(row), id, 0.5f * window.rem_size().value, window, app),
                                      std::move(*on_click));
    }
    // The target wraps the finished row, so everything that alters the row has to happen above
    // this point.
    if (!target) {
        return vorn::into_any_element(std::move(row));
    }
    return vorn::into_any_element(
        ui::vael_target::VaelTarget(target->first, std::move(row)).label(util::SharedString(target->second)));
}

}  // namespace workspace::shell
