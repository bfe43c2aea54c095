// The outline panel's drawing pieces.

#include "workspace/outline/view.h"

#include <array>

#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"

namespace workspace::outline::view {

using vorn::rems;

// Turns the theme's palette into the outline's own colours and builds small unattached elements
// from them for the panel to place. Several roles share one palette entry, such as the quiet text,
// section labels and card text, so a change to that entry moves them together. The pressable and
// sample pieces take the finished colours as an argument, while the fade takes a single colour and
// the status line sets none. Builders are consumed and returned by each call, which is why
// elements are moved through every step.
Colours colours(theme::Palette const& p)
{
    // The outline's roles on the theme's entries, chosen once here so every row, place and form
    // draws with the same ones.
    return Colours{.text = p.text,
                   .text_placeholder = p.placeholder,
                   .text_quiet = p.text_muted,
                   .text_secondary = p.text_secondary,
                   .section_label = p.text_muted,
                   .error_text = p.danger_text,
                   .focus_ring = p.accent,
                   .control_hover = p.control_hover,
                   .control_pressed = p.row_hover,
                   .icon_disabled = p.control,
                   .scene_icon = p.icon,
                   .scene_highlight = p.scene,
                   .panel_background = p.surface,
                   .border = p.border,
                   .sample_card = p.surface_raised,
                   .sample_card_border = p.border_subtle,
                   .sample_label_line = p.skeleton_highlight,
                   .sample_text_line = p.skeleton,
                   .band_background = p.surface_raised,
                   .card_backdrop = p.surface.alpha(0.72f),
                   .card = p.surface_raised,
                   .card_steps = p.surface_muted,
                   .card_text = p.text_muted,
                   .card_active_text = p.text,
                   .card_icon = p.icon,
                   .card_done_disc = p.primary,
                   .card_done_mark = p.on_primary};
}

std::span<SampleCard const> sample_table()
{
    // Static storage keeps the cards alive after the return, which the returned span needs because
    // it owns nothing.
    static std::array<SampleCard, 3> const cards{SampleCard{SampleLine::Label, SampleLine::Full, SampleLine::Partial},
                                                 SampleCard{SampleLine::Label, SampleLine::Full},
                                                 SampleCard{SampleLine::Label, SampleLine::Full}};
    return cards;
}

vorn::Div pressable(vorn::Div control, Colours const& colours)
{
    // The hover and active styles capture their colour by value, as they may run long after the
    // reference to the colours has ended. Both replace only the background and leave the rest of
    // the control's style alone.
    return std::move(control)
        .cursor_pointer()
        .hover([bg = colours.control_hover](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(bg);
            return s;
        })
        .active([bg = colours.control_pressed](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(bg);
            return s;
        });
}

// The id, label and text are copied into strings the element owns, so the caller's views need to
// last only for this call. The text is used twice, as the spoken value and as the visible child,
// so the two cannot drift apart.
vorn::AnyElement status_line(std::string_view id, std::string_view label, std::string_view text)
{
    return vorn::into_any_element(vorn::div()
                                      .id(util::SharedString(std::string(id)))
                                      .role(vorn::A11yRole::Status)
                                      .aria_label(util::SharedString(std::string(label)))
                                      // The line itself, which a screen reader reads after the label.
                                      .aria_value(util::SharedString(std::string(text)))
                                      .flex_none()
                                      .p_y(rems(0.5f))
                                      .p_x(rems(1.5f))
                                      .text_size(rems(status_style.size))
                                      .line_height(vorn::relative(status_style.line_height))
                                      .child(util::SharedString(std::string(text))));
}

vorn::AnyElement fade(bool top, vorn::Hsla colour)
{
    // Absolute placement takes the strip out of the layout, so it lies over the content at the
    // edge instead of pushing it.
    auto strip = vorn::div().absolute().left(vorn::px(0.0f)).right(vorn::px(0.0f)).h(rems(1.5f));
    // Both branches move the strip, but only one of them runs, and its result is assigned back
    // before the next use.
    strip = top ? std::move(strip).top(vorn::px(0.0f)) : std::move(strip).bottom(vorn::px(0.0f));
    // The far stop is the same colour at zero alpha, so the strip thins out without shifting hue.
    // Turning the angle by half a circle lets one pair of stops serve both edges.
    return vorn::into_any_element(
        std::move(strip).bg(vorn::linear_gradient(top ? 180.0f : 0.0f, {colour, 0.0f}, {colour.alpha(0.0f), 1.0f})));
}

// Draws one box per card in the order given; an empty span gives an empty vector.
std::vector<vorn::AnyElement> render_samples(std::span<SampleCard const> cards, Colours const& colours)
{
    std::vector<vorn::AnyElement> drawn;
    for (auto const& card : cards) {
        auto box = vorn::div()
                       .flex()
                       .flex_col()
                       .w_full()
                       .p_y(rems(0.75f))
                       .p_x(rems(0.875f))
                       .gap(rems(0.375f))
                       .overflow_hidden()
                       .rounded(rems(0.75f))
                       .border_1()
                       .border_color(colours.sample_card_border)
                       .bg(colours.sample_card);
        for (SampleLine line : card) {
            auto bar = vorn::div().h(rems(0.5f)).rounded(rems(0.25f));
            // The switch has no default: a new kind of line needs a case here, or its bar is drawn
            // with neither width nor fill.
            switch (line) {
            case SampleLine::Label:
                bar = std::move(bar).w(rems(6.0f)).bg(colours.sample_label_line);
                break;
            case SampleLine::Full:
                bar = std::move(bar).w_full().bg(colours.sample_text_line);
                break;
            case SampleLine::Partial:
                // The bar asks for the full width but is capped at about 84% of it, so it shrinks
                // with the card and reads as the short last line of a paragraph.
                bar = std::move(bar).w_full().max_w(vorn::relative(0.8365f)).bg(colours.sample_text_line);
                break;
            }
            box = std::move(box).child(std::move(bar));
        }
        drawn.push_back(vorn::into_any_element(std::move(box)));
    }
    return drawn;
}

}  // namespace workspace::outline::view
