// The window chrome's icon button and its colours.

#include "ui/chrome_button.h"

#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/pressable.h"
#include "ui/roles.h"
#include "ui/tooltip.h"
#include "vorn/window/window.h"

namespace ui::chrome_button {

namespace {

// Draws a square icon button that shows a fill only when selected, hovered or pressed. `colours`
// chooses the fills by the surface underneath and the icon colour by the button's state; `render`
// uses them for the container and glyph, then adds focus and press handling unless the button is
// disabled. This group name ties the glyph's hover style to the whole button.
constexpr std::string_view group = "chrome-button";

}  // namespace

ChromeColours ChromeButton::colours(theme::Theme const& theme) const
{
    theme::Palette const& p = theme.palette();
    ChromeColours c{};
    // Being on content wins over the sidebar's translucency, so the translucent roles are reached
    // only by buttons off the content.
    if (on_content) {
        c.hover = p.*roles::fill_hover, c.pressed = p.*roles::fill_pressed;
    } else if (theme.translucent_sidebar) {
        c.hover = p.*roles::sidebar_hover_translucent, c.pressed = p.*roles::sidebar_pressed_translucent;
    } else {
        c.hover = p.*roles::sidebar_hover, c.pressed = p.*roles::sidebar_pressed;
    }
    // Disabled is tested before selected, so a button that is both has the disabled icon colour,
    // though `render` still gives it the selected fill.
    c.icon = disabled ? p.*roles::text_disabled : selected ? p.*roles::text : p.*roles::text_muted;
    return c;
}

vorn::AnyElement ChromeButton::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    ChromeColours const c = colours(theme);
    float const side = metrics(size).height;
    // A selected icon already has the full text colour and a disabled one must not react, so
    // neither gets the hover style.
    bool const brightens = !disabled && !selected;
    util::SharedString const group_name = util::SharedString::from_static(group);

    vorn::Div button = vorn::div()
                           .id(id)
                           .role(vorn::A11yRole::Button)
                           .aria_label(label)
                           .aria([&](vorn::AriaProperties& aria) {
                               aria.disabled = disabled;
                               aria.expanded = expanded;
                               // The outer test asks whether the button is a toggle at all, the
                               // inner value whether it is on; an absent value leaves the property
                               // unset.
                               if (pressed) {
                                   aria.toggled = *pressed ? vorn::A11yToggled::True : vorn::A11yToggled::False;
                               }
                           })
                           .group(group_name)
                           .flex()
                           .flex_none()
                           .items_center()
                           .justify_center()
                           .w(vorn::rems(side))
                           .h(vorn::rems(side))
                           .border_1()
                           .border_color(vorn::transparent_black())
                           .rounded(vorn::rems(0.5f));
    if (selected) {
        button = std::move(button).bg(c.hover);
    }
    // The icon brightens while the pointer is over the button: its colour is the group's hover
    // style, so no second copy is laid out under every button.
    vorn::Svg glyph = icon::fitted_svg(icon, 0.875f).text_color(c.icon);
    if (brightens) {
        glyph = std::move(glyph).group_hover(group_name, [&](vorn::StyleRefinement s) {
            s.text.color = theme.palette().*roles::text;
            return s;
        });
    }
    // The glyph in the square an Icon of its size draws, so it sits where an Icon would.
    button = std::move(button).child(vorn::div().flex().flex_none().items_center().justify_center().size(vorn::rems(0.875f)).child(std::move(glyph)));
    // Added before the disabled return, so a disabled button still explains itself.
    if (tooltip) {
        util::SharedString const text = *tooltip;
        button = std::move(button).aria([&](vorn::AriaProperties& aria) { aria.description = text; }).tooltip(tooltip::tooltip(text));
    }
    if (disabled) {
        return vorn::into_any_element(std::move(button));
    }
    // Half a rem in pixels, 8 at 16 pixels per rem, matching the corner radius set above in rems.
    button = reachable(std::move(button).relative(), id, 0.5f * window.rem_size().value, window, app);
    button = press::pressable(std::move(button), c.hover, c.pressed, std::move(on_click));
    return vorn::into_any_element(std::move(button));
}

}  // namespace ui::chrome_button
