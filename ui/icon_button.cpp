// The kit's icon button and its colours.

#include "ui/icon_button.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/pressable.h"
#include "ui/roles.h"
#include "ui/tooltip.h"
#include "vorn/window/window.h"

namespace ui::icon_button {

// Turns a button's flags into one set of colours, then builds the element from them. render picks
// the palette by `dark`, asks colours for the set, and applies the rest fill and the icon colours
// directly, while the hover and pressed fills go through press::pressable. A disabled button
// leaves render early and gets no click handler. colours reads only its arguments and the button's
// fields, so it can be called without a window.
IconButtonColours IconButton::colours(theme::Palette const& p, bool light) const
{
    using namespace roles;
    // An absent state counts as false for the colours, though render still tells absent from false
    // when it reports the state to assistive technology.
    bool const open = expanded.value_or(false);
    bool const on = toggled.value_or(false);
    bool const compact_muted = size == ControlSize::Tiny && tone == IconButtonTone::Muted;
    auto hover_by_fill = [&]() -> std::optional<vorn::Hsla> {
        switch (hover_fill) {
        case HoverFill::Standard:
            return p.*fill_hover_alt;
        case HoverFill::Soft:
            return p.*fill_hover;
        case HoverFill::None:
            return std::nullopt;
        }
        return std::nullopt;
    };
    // Wrapping the colour in an optional gives both arms of the conditional a common type; nullopt
    // alone would not combine with a plain colour.
    auto pressed_unless = [&](bool no_press) -> std::optional<vorn::Hsla> {
        return no_press ? std::nullopt : std::optional(p.*fill_pressed);
    };

    // Has to come before the general disabled rule, which would drop the fill and leave a primary
    // button looking like a plain one.
    if (disabled && primary) {
        return {light ? p.*fill_disabled : p.*fill_pressed, p.*text_disabled, {}, {}, {}};
    }
    if (disabled) {
        return {{}, p.*text_disabled, {}, {}, {}};
    }
    // Placed ahead of the primary, disclosure, open and toggled rules, so a raised button looks
    // the same in all those states. The final `true` asks render for the shadows.
    if (tone == IconButtonTone::Raised) {
        return {{}, p.*text_secondary, p.*text, p.*surface_raised, p.*fill_pressed, true};
    }
    // `disclosure` is tested for presence, not for its value: a button whose disclosure holds
    // false takes this rule too.
    if (primary && disclosure) {
        return {{}, p.*text_faint, p.*text_on_primary, {}, {}};
    }
    if (primary) {
        return {p.*roles::primary, p.*text_on_primary, {}, p.*primary_hover, p.*primary_pressed};
    }
    if (disclosure) {
        return {{}, p.*text_faint, p.*text, {}, {}};
    }
    bool const no_press = hover_fill == HoverFill::None || compact_muted;
    // Open wins over toggled: with both true the fill is fill_pressed, not fill_selected.
    if (open) {
        return {p.*fill_pressed, p.*text, {}, {}, pressed_unless(no_press)};
    }
    if (on) {
        return {p.*fill_selected, p.*text, {}, {}, pressed_unless(no_press)};
    }
    // A tiny muted button shows the pointer through its icon colour alone, with no hover or
    // pressed fill, whatever hover_fill says. The open and toggled rules above still give it a
    // rest fill.
    if (compact_muted) {
        return {{}, p.*text_muted, p.*text, {}, {}};
    }
    if (tone == IconButtonTone::Muted) {
        return {{}, p.*text_muted, p.*text, hover_by_fill(), pressed_unless(hover_fill == HoverFill::None)};
    }
    return {{}, p.*text, {}, hover_by_fill(), pressed_unless(hover_fill == HoverFill::None)};
}

vorn::AnyElement IconButton::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = dark ? theme.dark : theme.light;
    IconButtonColours const c = colours(palette, !dark);
    ControlMetrics const& m = metrics(size);
    // The button and its glyph share this group name, so the icon changes colour when the pointer
    // is anywhere over the button, not just over the drawing.
    util::SharedString const group(std::string("icon-button: ") + std::string(std::string_view(label)));

    vorn::Svg glyph = icon::fitted_svg(icon, icon_size).text_color(c.icon);
    if (c.icon_hover) {
        glyph = std::move(glyph).group_hover(group, [&](vorn::StyleRefinement s) {
            s.text.color = *c.icon_hover;
            return s;
        });
    }
    vorn::Div button = vorn::div()
                           .id(id)
                           .group(group)
                           .flex()
                           .flex_none()
                           .items_center()
                           .justify_center()
                           .w(vorn::rems(m.height))
                           .h(vorn::rems(m.height))
                           .rounded(vorn::rems(circular ? m.height / 2.0f : m.icon_button_radius))
                           .role(vorn::A11yRole::Button)
                           .aria_label(label)
                           .aria([&](vorn::AriaProperties& aria) {
                               aria.disabled = disabled;
                               aria.description = description;
                               // Left unset for a button that does not toggle, so that it is not
                               // announced as one that is switched off.
                               if (toggled) {
                                   aria.toggled = *toggled ? vorn::A11yToggled::True : vorn::A11yToggled::False;
                               }
                               // `expanded` takes precedence: with expanded false and disclosure
                               // true, the button reports itself as collapsed.
                               if (expanded || disclosure) {
                                   aria.expanded = expanded ? *expanded : *disclosure;
                               }
                           })
                           .child(std::move(glyph));
    if (c.rest) {
        button = std::move(button).bg(*c.rest);
    }
    // Attached before the disabled return, so a disabled button keeps its tooltip.
    if (tooltip) {
        button = std::move(button).tooltip(tooltip::tooltip(*tooltip));
    }
    if (disabled) {
        // Gone inactive while it has the focus (Add files, while its panel is open), it keeps the
        // focus, which no key presses it with meanwhile.
        if (vorn::FocusHandle const handle = tab_stop(id, window, app); window.focused() == handle.id()) {
            button = std::move(button).track_focus(handle);
        }
        return vorn::into_any_element(std::move(button));
    }
    float const rem = window.rem_size().value;
    // The corner radius is multiplied by the window's rem size here, unlike the rems given to the
    // element above. A circular button 2 rems high at 16 pixels to the rem passes 16.
    button = reachable(std::move(button).relative(), id, (circular ? m.height / 2.0f : m.icon_button_radius) * rem, window, app);
    // The raised shadows follow the theme's appearance, while the colours follow `dark`.
    std::vector<vorn::BoxShadow> const shadows = c.raised_shadows ? roles::raised_shadows(theme.palette()) : std::vector<vorn::BoxShadow>{};
    button = press::pressable(std::move(button), c.hover, c.pressed, std::move(on_click), [&](vorn::StyleRefinement& s) {
        if (!shadows.empty()) {
            s.box_shadow = shadows;
        }
    });
    return vorn::into_any_element(std::move(button));
}

}  // namespace ui::icon_button
