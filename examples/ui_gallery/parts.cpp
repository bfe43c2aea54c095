// The pieces every gallery section is built from.

#include "examples/ui_gallery/parts.h"

#include "theme/theme.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace gallery {

using vorn::px;
using vorn::rems;

// Builds the wrappers that the gallery's sections share, each returning a new `Div` that owns what
// it was given. `switch_row` combines two of them: it puts the switch in `recorded` first and adds
// the text with `labelled` after, so the recorded bounds cover the switch without its label. The
// one result that outlasts the elements is the rectangle written through the caller's shared
// pointer.
vorn::Div card(std::string_view caption, vorn::AnyElement body, vorn::App& app, float width)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(0.625f))
        .w(px(width))
        .p(rems(1.0f))
        .rounded(rems(0.75f))
        .bg(palette.surface)
        .shadow(palette.shadow_card)
        .child(ui::type_style(vorn::div(), theme::type_scale::caption, theme)
                   .text_color(palette.text_muted)
                   .child(util::SharedString(caption)))
        .child(std::move(body));
}

vorn::Div recorded(vorn::AnyElement element, std::shared_ptr<vorn::Bounds<vorn::Pixels>> drawn_at)
{
    // The canvas is absolute with no inset inside a relative box, so it covers the element without
    // taking up room itself. `drawn_at` must not be null, as it is written through directly.
    return vorn::div()
        .relative()
        .flex()
        .flex_none()
        .child(std::move(element))
        .child(vorn::canvas(
                   [drawn_at = std::move(drawn_at)](vorn::Bounds<vorn::Pixels> bounds, vorn::Window&, vorn::App&) {
                       *drawn_at = bounds;
                       // The paint callback below expects a value from this step; it draws nothing
                       // and ignores the number.
                       return 0;
                   },
                   [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {})
                   .absolute()
                   .inset(px(0)));
}

vorn::Div labelled(vorn::AnyElement control, util::SharedString label, vorn::App& app)
{
    return vorn::div()
        .flex()
        .items_center()
        .gap(rems(0.25f))
        .child(std::move(control))
        .child(vorn::div().text_color(theme::ActiveTheme::theme(app).palette().text_secondary).child(std::move(label)));
}

vorn::Div switch_row(vorn::ElementId id, util::SharedString label, bool on, std::function<void(vorn::App&)> flip,
                     std::shared_ptr<vorn::Bounds<vorn::Pixels>> drawn_at, vorn::App& app)
{
    // `label` is copied here because it is moved into `labelled` at the end.
    ui::switch_::Switch control(std::move(id), label, on);
    control.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [flip = std::move(flip)](bool const&, vorn::Window&, vorn::App& app) { flip(app); });
    return labelled(vorn::into_any_element(recorded(vorn::into_any_element(std::move(control)), std::move(drawn_at))),
                    std::move(label), app);
}

}  // namespace gallery
