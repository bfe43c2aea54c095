// The kit's text button and its colours.

#include "ui/button.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "ui/spinner.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::button {

namespace {

// Resolves a button's settings into colours and builds its element from them. `button_colours`
// starts from the variant's three states and layers the tone, then the toggled look or the
// backdrop, on top; an inactive button takes a separate path. `Button::render` picks the palette,
// asks for the colours once, paints the rest state directly and hands the hover and pressed states
// to the container as style refinements. Focus tracking, pointer styles and the click handler are
// attached last, after the inactive case has returned.
constexpr vorn::Hsla none = vorn::transparent_black();

// A null `background` or `border` role gives a transparent colour, as Ghost uses at rest. `text`
// has no such fallback: it is dereferenced unconditionally, so it must name a palette member.
StateColours state(theme::Palette const& p, roles::Role background, roles::Role border, roles::Role text)
{
    return {background ? p.*background : none, border ? p.*border : none, p.*text};
}

ButtonColours variant_colours(ButtonVariant variant, theme::Palette const& p)
{
    using namespace roles;
    switch (variant) {
    case ButtonVariant::Secondary:
        return {state(p, surface, border, text), state(p, fill_hover, border, text), state(p, fill_pressed, border, text)};
    case ButtonVariant::Primary:
        // The border repeats the fill in each state, so the one-pixel border that `render` gives
        // every variant does not show as an outline. Danger does the same.
        return {state(p, primary, primary, text_on_primary), state(p, primary_hover, primary_hover, text_on_primary),
                state(p, primary_pressed, primary_pressed, text_on_primary)};
    case ButtonVariant::Ghost:
        return {state(p, nullptr, nullptr, text_secondary), state(p, fill_hover, nullptr, text), state(p, fill_pressed, nullptr, text)};
    case ButtonVariant::Danger:
        return {state(p, danger, danger, text_on_danger), state(p, danger_hover, danger_hover, text_on_danger),
                state(p, danger_pressed, danger_pressed, text_on_danger)};
    }
    return {};
}

}  // namespace

ButtonColours button_colours(ButtonVariant variant, ButtonTone tone, ButtonBackdrop backdrop, std::optional<bool> toggled,
                             bool inactive, theme::Palette const& p, bool light)
{
    // Tested first and returned from, so tone, toggled state and backdrop have no effect on an
    // inactive button: a disabled Ghost with `toggled` true still gets no fill, only the disabled
    // text colour.
    if (inactive) {
        // Only the rest colours exist: nothing answers the pointer.
        StateColours rest{};
        switch (variant) {
        case ButtonVariant::Secondary:
        case ButtonVariant::Danger:
            rest = state(p, roles::fill_disabled, roles::border_disabled, roles::text_disabled);
            break;
        case ButtonVariant::Primary: {
            // The fill role depends on the palette: `fill_disabled` in the light one,
            // `fill_pressed` in the dark one. It serves as the border too, where an inactive
            // Secondary or Danger has a border role of its own.
            roles::Role const fill = light ? roles::fill_disabled : roles::fill_pressed;
            rest = state(p, fill, fill, roles::text_disabled);
            break;
        }
        case ButtonVariant::Ghost:
            rest = state(p, nullptr, nullptr, roles::text_disabled);
            break;
        }
        return {rest, rest, rest};
    }

    ButtonColours c = variant_colours(variant, p);
    // Tone changes the text alone and overrides the variant's choice, so Strong on a Primary
    // button replaces `text_on_primary`. Muted is muted only at rest and takes the full text
    // colour under the pointer. Own leaves the variant's text as it is.
    if (tone == ButtonTone::Muted) {
        c.rest.text = p.*roles::text_muted;
        c.hover.text = c.pressed.text = p.*roles::text;
    } else if (tone == ButtonTone::Strong) {
        c.rest.text = c.hover.text = c.pressed.text = p.*roles::text;
    }

    // Absent and false look the same here and go on to the backdrop; `render` tells them apart for
    // assistive technology. True overwrites all three states, so the tone set above is lost, the
    // border disappears and hovering or pressing changes nothing.
    if (toggled.value_or(false)) {
        // The conditional covers the whole `&&` test: `surface_raised` needs both a Track backdrop
        // and the light palette. Track in the dark palette and the other backdrops in either
        // palette get `fill_selected`.
        vorn::Hsla const fill = backdrop == ButtonBackdrop::Track && light ? p.*roles::surface_raised : p.*roles::fill_selected;
        for (StateColours* s : {&c.rest, &c.hover, &c.pressed}) {
            *s = {fill, none, p.*roles::text};
        }
        return c;
    }
    // A backdrop replaces backgrounds only; border and text stay as the variant and tone left
    // them. A Secondary button on Clear therefore loses its fill at rest but keeps its border.
    switch (backdrop) {
    case ButtonBackdrop::Own:
        break;
    case ButtonBackdrop::Panel:
        c.rest.background = light ? p.*roles::surface : p.*roles::fill_selected;
        c.hover.background = light ? p.*roles::fill_selected : p.*roles::fill_pressed;
        c.pressed.background = p.*roles::fill_pressed;
        break;
    case ButtonBackdrop::Clear:
        c.rest.background = none;
        c.hover.background = p.*roles::fill_hover_alt;
        c.pressed.background = p.*roles::fill_pressed;
        break;
    case ButtonBackdrop::Track:
        c.rest.background = none;
        c.hover.background = c.pressed.background = p.*roles::fill_pressed;
        break;
    }
    return c;
}

// Consumes the button: the leading and trailing elements and the click handler are moved out, so
// one `Button` renders once.
vorn::AnyElement Button::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    bool const is_dark = dark.value_or(theme.is_dark);
    // Taken from the theme's two palettes rather than `theme.palette()`, so that `dark` can
    // override the theme for this button alone.
    theme::Palette const& palette = is_dark ? theme.dark : theme.light;
    bool const inactive = disabled || loading;
    ButtonColours const colours = button_colours(variant, tone, backdrop, toggled, inactive, palette, !is_dark);
    // Obtained even for an inactive button, because the check near the end needs it to tell
    // whether the focus is still here.
    vorn::FocusHandle const handle = focus ? *focus : tab_stop(id, window, app);
    ControlMetrics const& m = metrics(size);
    float const radius = pill ? pill_radius : m.button_radius;

    vorn::Div row = vorn::div().flex().items_center().justify_center().gap(vorn::rems(0.5f)).whitespace_nowrap();
    if (leading) {
        row = std::move(row).child(std::move(*leading));
    }
    row = std::move(row).child(label);
    if (trailing) {
        row = std::move(row).child(std::move(*trailing));
    }
    if (loading) {
        // Hidden, not removed, so the button keeps its size while it loads.
        row = std::move(row).invisible();
    }

    vorn::Div container = vorn::div()
                              .id(id)
                              .relative()
                              .flex()
                              .flex_none()
                              .items_center()
                              .justify_center()
                              .min_h(vorn::rems(m.height))
                              .pl(vorn::rems(m.button_padding))
                              .pr(vorn::rems(m.button_padding))
                              .rounded(vorn::rems(radius))
                              .border_1()
                              .bg(colours.rest.background)
                              .border_color(colours.rest.border)
                              .text_color(colours.rest.text)
                              .role(vorn::A11yRole::Button)
                              .aria_label(accessible_label.value_or(label))
                              .aria([&](vorn::AriaProperties& aria) {
                                  // Loading is reported as disabled too, since a loading button
                                  // takes no clicks.
                                  aria.disabled = inactive;
                                  aria.description = description;
                              });
    if (full_width) {
        container = std::move(container).w_full();
    }
    // Only a button with a toggled value gets the toggled property, so false is announced as an
    // unpressed toggle while an absent value leaves a plain button.
    if (toggled) {
        container = std::move(container).aria([&](vorn::AriaProperties& aria) {
            aria.toggled = *toggled ? vorn::A11yToggled::True : vorn::A11yToggled::False;
        });
    }
    container = type_style(std::move(container), theme::type_scale::label, theme).child(std::move(row));
    // Laid over the hidden row: it is absolute within the relative container, so it is centred
    // without adding to the button's size. Loading implies inactive, so the spinner has the
    // disabled text colour.
    if (loading) {
        container = std::move(container).child(vorn::div()
                                                   .absolute()
                                                   .inset(vorn::px(0))
                                                   .flex()
                                                   .items_center()
                                                   .justify_center()
                                                   .child(spinner::Spinner(colours.rest.text, 0.875f)));
    }
    if (!inactive && shows_focus_ring(handle, window)) {
        // The ring is drawn 4 pixels outside the button, so its corner radius grows by the same 4
        // to stay parallel: 0.5 rem at 16 pixels per rem gives 0.5 × 16 + 4 = 12. A square button
        // keeps a square ring.
        float const ring_radius = radius > 0.0f ? radius * window.rem_size().value + 4.0f : 0.0f;
        container = std::move(container).child(
            vorn::div().absolute().inset(vorn::px(-4)).border_2().border_color(palette.*roles::focus_ring).rounded(vorn::px(ring_radius)));
    }
    if (inactive) {
        // A button that goes inactive while it has the focus (Export, as its export starts) keeps
        // it, so that the keys and a reader stay where the writer was; no key presses it meanwhile.
        if (window.focused() == handle.id()) {
            container = std::move(container).track_focus(handle);
        }
        return vorn::into_any_element(std::move(container));
    }

    container = std::move(container)
                    .track_focus(handle)
                    .cursor_pointer()
                    .hover([&](vorn::StyleRefinement s) {
                        s.background = vorn::solid_background(colours.hover.background);
                        s.border_color = colours.hover.border;
                        s.text.color = colours.hover.text;
                        return s;
                    })
                    .active([&](vorn::StyleRefinement s) {
                        s.background = vorn::solid_background(colours.pressed.background);
                        s.border_color = colours.pressed.border;
                        s.text.color = colours.pressed.text;
                        return s;
                    });
    // Without a handler the button still takes focus and shows its hover and pressed colours, but
    // no click is wired.
    if (on_click) {
        container = press::clicks_alone(std::move(container), std::move(*on_click));
    }
    return vorn::into_any_element(std::move(container));
}

}  // namespace ui::button
