// The shell both result cards draw themselves in.

#include "assist/result_card/frame.h"

#include <algorithm>

#include <fmt/format.h>

#include "assist/result_card/roles.h"
#include "theme/theme.h"
#include "ui/motion/motion.h"
#include "ui/scroll_fade.h"
#include "ui/shimmer.h"
#include "ui/type_styled.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace assist::result_card {

using vorn::px;
using vorn::rems;

namespace {

// Builds the card shell anew from the parts it is given, along with the small pieces that go with
// it: a status line, a toggle, an arriving footer and a wrapper that reports presses outside. The
// frame draws the header first and stops there when collapsed; otherwise it works out how tall the
// body may be and puts body and footer into a raised sheet. The height calculation repeats the
// paddings the layout uses as plain numbers, so a change to either must be made in both.
constexpr float card_width = 24.0f;
// The header's height and the body's floor, in rems.
constexpr float header_height = 2.5f;

// Takes the button by value because rendering consumes it. The fixed header height matters beyond
// this function: the body's height limit subtracts the same 2.5 rem.
vorn::Div header(util::SharedString title, ui::icon_button::IconButton button, theme::Theme const& theme,
                 vorn::Window& window, vorn::App& app)
{
    // The title gives way (and ends in an ellipsis) before the button does.
    vorn::Div shown = ui::type_style(vorn::div(), theme::type_scale::label, theme)
                          .flex_1()
                          .min_w(px(0))
                          .truncate()
                          .text_color(roles::secondary_text(theme))
                          .child(std::move(title));
    return vorn::div()
        .flex()
        .flex_row()
        .flex_none()
        .items_center()
        .justify_between()
        .gap(rems(0.5f))
        .h(rems(header_height))
        .pl(rems(0.875f))
        .pr(rems(0.5f))
        .child(std::move(shown))
        .child(std::move(button).render(window, app));
}

}  // namespace

float body_max_height(float rem, float viewport_height, bool with_footer)
{
    // The 480 is in pixels and does not grow with the rem size, while the paddings subtracted
    // below do, so larger text leaves less room for the body.
    float const cap = std::min(viewport_height - 1.5f * rem, 480.0f);
    // Adds up to 4.375 rem: the 2.5 rem header, the sheet's 0.75 and 0.875 rem of vertical padding
    // and the 0.25 rem under the sheet. With a 16 px rem and a 900 px viewport, the cap is 480 and
    // 70 is reserved, leaving 410 px.
    float reserved = (0.125f + 2.5f + 0.25f + 1.5f) * rem;
    if (with_footer) {
        // Matches the follow-up field's 2.25 rem height plus its 1 rem top margin. At a 16 px rem
        // this takes another 52 px, so 410 becomes 358.
        reserved += 3.25f * rem;
    }
    // In a very low window the difference can fall below zero; the floor keeps a usable strip, 40
    // px at a 16 px rem.
    return std::max(header_height * rem, cap - reserved);
}

vorn::AnyElement frame(FrameParts parts, vorn::ScrollHandle const& scroll, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The open card's 1.25 rem radius is the sheet's 1 rem plus the 0.25 rem padding around it, so
    // the two curves run parallel.
    vorn::Div root = vorn::div()
                         .id(vorn::ElementId(util::SharedString(parts.id)))
                         .role(vorn::A11yRole::Group)
                         .aria_label(std::move(parts.label))
                         .flex()
                         .flex_col()
                         .w(rems(card_width))
                         .p_x(rems(0.25f))
                         .rounded(rems(parts.collapsed ? 0.75f : 1.25f))
                         .bg(roles::card_surface(theme))
                         .text_color(roles::primary_text(theme))
                         .child(header(std::move(parts.title), std::move(parts.header_button), theme, window, app));
    if (parts.collapsed) {
        return vorn::into_any_element(std::move(root));
    }
    // The height limit and the negative side margin are worked out in pixels, so the rem size is
    // read from the window on each build.
    float const rem = window.rem_size().value;
    float const max_height = body_max_height(rem, window.viewport_size().height.value, parts.footer.has_value());
    // Shared by the sheet's background and the scroll fade, so the text fades into the surface it
    // lies on.
    vorn::Hsla const raised = roles::raised_surface(theme);
    // The scrolling area reaches into the sheet's side padding, and its content gives the text
    // column its width back, so the fade bands span the sheet's inner edge to edge.
    vorn::Div body = vorn::div().m_x(px(-0.25f * rem)).child(ui::scroll_fade::ScrollFade(
        util::SharedString(fmt::format("{}-body", parts.id)), scroll,
        vorn::div().p_x(rems(0.25f)).child(std::move(parts.body)), raised, max_height));
    vorn::Div sheet = vorn::div()
                          .flex()
                          .flex_col()
                          .pt(rems(0.75f))
                          .pr(rems(0.875f))
                          .pb(rems(0.875f))
                          .pl(rems(0.875f))
                          .rounded(rems(1.0f))
                          .bg(raised)
                          .shadow(theme.palette().shadow_card)
                          .child(std::move(body));
    // The footer sits outside the scroll area, so it stays in view while the body scrolls.
    if (parts.footer) {
        sheet = std::move(sheet).child(std::move(*parts.footer));
    }
    // The bottom padding is added only here, so a collapsed card ends right at its header.
    return vorn::into_any_element(std::move(root).pb(rems(0.25f)).child(std::move(sheet)));
}

vorn::AnyElement status(std::string_view id, util::SharedString text, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::ElementId const element_id{util::SharedString(id)};
    return vorn::into_any_element(vorn::div().id(element_id).child(
        ui::shimmer::Shimmer(element_id, std::move(text), roles::status_text(theme), theme::type_scale::body)));
}

ui::icon_button::IconButton collapse_toggle(bool collapsed, ui::press::ClickHandler on_click, vorn::App& app)
{
    ui::icon_button::IconButton toggle = collapsed
                                             ? ui::icon_button::IconButton(vorn::ElementId("expand"), "Expand", ui::icon::IconName::Plus)
                                             : ui::icon_button::IconButton(vorn::ElementId("collapse"), "Collapse", ui::icon::IconName::Minus);
    toggle.size = ui::ControlSize::Tiny;
    toggle.icon_size = 0.75f;
    // Describes the card as it is now, while the label names what a press will do: an open card
    // has expanded set and reads "Collapse".
    toggle.expanded = !collapsed;
    // The cards follow the current palette, so their buttons do too.
    toggle.dark = theme::ActiveTheme::theme(app).is_dark;
    toggle.on_click = std::move(on_click);
    return toggle;
}

vorn::AnyElement footer_arrival(std::string_view id, vorn::AnyElement footer, vorn::App& app)
{
    // The second value is 1 at both ends and the origin is the same, so only the first and third
    // values change during the arrival.
    static constexpr ui::motion::Motion arrival{{0.0f, 1.0f, 2.0f, ui::motion::Origin::TopLeft},
                                                {1.0f, 1.0f, 0.0f, ui::motion::Origin::TopLeft}};
    static constexpr ui::motion::Timing timing{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(120)};
    return ui::motion::animate(vorn::ElementId(util::SharedString(id)), std::move(footer), arrival, timing, app.reduced_motion);
}

vorn::AnyElement closed_by_press_outside(vorn::AnyElement card, std::function<void(vorn::App&)> close)
{
    // The handler sits on a wrapper, so any element can serve as the card. It acts when the mouse
    // button goes down, not on a finished click, and passes on just the App, so the callback must
    // carry its own handle to what it closes.
    return vorn::into_any_element(
        vorn::div()
            .on_mouse_down_out([close = std::move(close)](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { close(app); })
            .child(std::move(card)));
}

}  // namespace assist::result_card
