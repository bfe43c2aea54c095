// The tool bar's text button and its colours.

#include "ui/tool_button.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/pressable.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::tool_button {

// A tool button is drawn in two steps: `colours` turns its state into one set of colours, and
// `render` builds the row from that set and the size's metrics. Disabled outranks primary, and
// primary outranks expanded and selected. Accessibility state is set for every button, but focus
// and press handling are added last and only to enabled ones. Rendering consumes the button, since
// its click handler is moved out.
ToolButtonColours ToolButton::colours(theme::Palette const& p) const
{
    using namespace roles;
    if (disabled) {
        return {p.*fill_disabled, p.*text_disabled, {}, p.*text_disabled, {}};
    }
    if (primary) {
        return {p.*roles::primary, p.*text_on_primary, p.*primary_hover, p.*text_on_primary, p.*primary_pressed};
    }
    // Only a `selected` that holds false mutes the label. Left unset, as for a button outside a
    // set of choices, it compares unequal to false and the label keeps the full text colour.
    vorn::Hsla const label_colour = selected == false ? p.*text_muted : p.*text;
    // Unset and collapsed look the same here. An expanded button rests in the pressed fill and has
    // no hover fill, so it looks held down while it is open.
    if (expanded.value_or(false)) {
        return {p.*fill_pressed, label_colour, {}, p.*text, p.*fill_pressed};
    }
    return {{}, label_colour, p.*fill_hover_alt, p.*text, p.*fill_pressed};
}

vorn::AnyElement ToolButton::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The button's own `dark` flag picks the palette, not the theme's current one.
    theme::Palette const& palette = dark ? theme.dark : theme.light;
    ToolButtonColours const c = colours(palette);
    ControlMetrics const& m = metrics(size);

    vorn::Div button = vorn::div()
                           .id(id)
                           .flex()
                           .flex_row()
                           .flex_none()
                           .items_center()
                           .gap(vorn::rems(0.25f))
                           .h(vorn::rems(m.height))
                           .pl(vorn::rems(m.tool_padding))
                           .pr(vorn::rems(m.tool_padding))
                           .rounded(vorn::rems(m.tool_radius))
                           .text_color(c.text)
                           .role(vorn::A11yRole::Button)
                           .aria_label(label)
                           .aria([&](vorn::AriaProperties& aria) {
                               aria.disabled = disabled;
                               // An unset `selected` leaves the toggled state out, so a plain
                               // button is not announced as a toggle that is off.
                               if (selected) {
                                   aria.toggled = *selected ? vorn::A11yToggled::True : vorn::A11yToggled::False;
                               }
                               aria.expanded = expanded;
                           });
    button = type_style(std::move(button), m.tool_text, theme);
    if (c.rest) {
        button = std::move(button).bg(*c.rest);
    }
    if (leading_icon) {
        button = std::move(button).child(icon::Icon{*leading_icon, m.tool_icon, c.text});
    }
    button = std::move(button).child(label);
    if (trailing_icon) {
        button = std::move(button).child(icon::Icon{*trailing_icon, m.tool_icon, c.text});
    }
    if (marker) {
        button = std::move(button).child(
            vorn::div().flex_none().w(vorn::px(2)).h(vorn::rems(0.875f)).rounded(vorn::px(9999)).bg(palette.*roles::danger));
    }
    // Returning here leaves out both the focus handling and `on_click`, so a disabled button keeps
    // its look and its label but never gets its handler.
    if (disabled) {
        return vorn::into_any_element(std::move(button));
    }
    // The metrics give the radius in rems, while this call takes it multiplied out by the window's
    // rem size: 0.5 at 16 pixels per rem is 8.
    button = reachable(std::move(button).relative(), id, m.tool_radius * window.rem_size().value, window, app);
    button = press::pressable(std::move(button), c.hover, c.pressed, std::move(on_click),
                              [&](vorn::StyleRefinement& s) { s.text.color = c.hover_text; });
    return vorn::into_any_element(std::move(button));
}

}  // namespace ui::tool_button
