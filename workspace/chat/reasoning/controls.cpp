// The reasoning trace's folding row and link-like text.

#include "workspace/chat/reasoning/controls.h"

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace workspace::chat::reasoning::controls {

namespace {

using vorn::px;
using vorn::rems;

// The kit's focus ring, 4 px outside the control.
vorn::Div ringed(vorn::Div control, vorn::FocusHandle const& handle, vorn::Window& window, theme::Palette const& palette)
{
    // The ring is a child that exists only while focus is to be shown. It is positioned
    // absolutely, so it takes no room in the control's layout, and the control has to be
    // `relative` for the inset to be measured from it, as both callers make it.
    if (!ui::shows_focus_ring(handle, window)) {
        return control;
    }
    vorn::Div ring = vorn::div().absolute().inset(px(-4)).border_2().border_color(palette.*ui::roles::focus_ring);
    // The radius grows by the same 4 px as the inset, so the ring runs parallel to a corner of
    // 0.375 rem: with a rem of 16 px it is 6 + 4 = 10 px.
    float const radius = 0.375f * window.rem_size().value + 4.0f;
    if (radius > 0) {
        ring = std::move(ring).rounded(px(radius));
    }
    return std::move(control).child(std::move(ring));
}

}  // namespace

vorn::AnyElement TraceToggle::render(vorn::Window& window, vorn::App& app) &&
{
    // One handle serves both `track_focus` and the ring test, so the ring follows this row's own
    // focus.
    vorn::FocusHandle const handle = ui::tab_stop(id, window, app);
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    vorn::Hsla const secondary = palette.*ui::roles::text_secondary;
    vorn::Hsla const faint = palette.*ui::roles::text_faint;
    bool const focus_shown = ui::shows_focus_ring(handle, window);
    // The group name is built from the id, so hovering a row reveals its own chevron and not that
    // of a toggle with another id.
    util::SharedString const group(fmt::format("{}-hover", id));

    vorn::Div row = vorn::div()
                        .id(id)
                        .role(vorn::A11yRole::Button)
                        .aria_label(label)
                        .aria([&](vorn::AriaProperties& aria) { aria.expanded = open; })
                        .track_focus(handle)
                        .group(group)
                        .relative()
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(rems(gap))
                        .min_h(rems(1.5f))
                        .max_w(vorn::relative(1.0f))
                        .cursor_pointer()
                        .text_color(focus_shown ? secondary : faint)
                        .hover([&](vorn::StyleRefinement s) {
                            s.text.color = secondary;
                            return s;
                        });
    // Within this method `glyph` is the optional field, so the free function of the same name has
    // to be called with its namespace.
    if (glyph) {
        row = std::move(row).child(controls::glyph(ui::icon::Icon{*glyph, 0.875f, faint}));
    }
    // A flex item does not normally shrink below its content's width. The zero minimum allows it,
    // so long content is cut short and leaves room for the chevron.
    row = std::move(row).child(vorn::div().min_w(px(0)).truncate().child(std::move(content)));
    vorn::Div chevron = vorn::div().flex_shrink_0().child(
        ui::icon::Icon{open ? ui::icon::IconName::ChevronDown : ui::icon::IconName::ChevronRight, 0.75f, secondary});
    // The chevron is made invisible instead of being left out, so it keeps its place and the row
    // does not shift on hover. While the focus ring shows, it is visible without any hover.
    if (!focus_shown) {
        chevron = std::move(chevron).invisible().group_hover(group, [](vorn::StyleRefinement s) {
            s.visibility = vorn::Visibility::Visible;
            return s;
        });
    }
    row = ringed(std::move(row).child(std::move(chevron)), handle, window, palette);
    // The handler is moved out of the toggle, which is possible because `render` is
    // rvalue-qualified and uses the toggle up.
    if (on_click) {
        row = ui::press::clicks_alone(std::move(row), std::move(*on_click));
    } else {
        // A toggle without a handler still keeps its click from the message around it.
        row = std::move(row).on_click([](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    }
    return vorn::into_any_element(std::move(row));
}

// Built like the toggle but with no hover group or chevron. The link is `relative` so that
// `ringed` can hang the ring on it, and its text sits in an inner box that may shrink and
// truncate.
vorn::AnyElement TraceLink::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::FocusHandle const handle = ui::tab_stop(id, window, app);
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    vorn::Hsla const colour = palette.*ui::roles::link;
    vorn::Hsla const hover = palette.*ui::roles::link_hover;
    vorn::Div link = vorn::div()
                         .id(id)
                         .role(vorn::A11yRole::Button)
                         .aria_label(label)
                         .track_focus(handle)
                         .relative()
                         .flex()
                         .flex_row()
                         .min_w(px(0))
                         .cursor_pointer()
                         .text_color(colour)
                         .underline(vorn::UnderlineStyle{px(1), std::nullopt, false})
                         .hover([&](vorn::StyleRefinement s) {
                             s.text.color = hover;
                             return s;
                         })
                         .child(vorn::div().min_w(px(0)).truncate().child(text));
    link = ringed(std::move(link), handle, window, palette);
    if (on_click) {
        link = ui::press::clicks_alone(std::move(link), std::move(*on_click));
    } else {
        // With no handler the click still ends here and does not go on to the elements around the
        // link.
        link = std::move(link).on_click([](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    }
    return vorn::into_any_element(std::move(link));
}

vorn::AnyElement glyph(ui::icon::Icon icon)
{
    // `flex_none` holds the box at 0.875 rem in a narrow row. A smaller icon is centred, so one of
    // 0.75 rem has 0.0625 rem free on either side.
    return vorn::into_any_element(
        vorn::div().w(vorn::rems(0.875f)).flex_none().flex().items_center().justify_center().child(std::move(icon)));
}

}  // namespace workspace::chat::reasoning::controls
