// Drawing one card on the stage.

#include "workspace/canvas/card.h"

#include <fmt/format.h>

#include "document/card_body.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/colours.h"

namespace workspace::canvas::card {

using vorn::px;

// Builds the element tree for one canvas card from the card's data, its `CardLook` and the camera.
// `render_card` assembles the frame, title row and body panel, and calls `render_act` for the
// strip under a plot card's body. Sizes in rem are multiplied by `rem` and the zoom, so the parts
// keep their proportions. Nothing is kept here between calls: input listeners capture the card's
// id and pass events to the `Canvas`, which holds the state. Text goes through `text`, which may
// give nothing, so callers add a child only when one comes back.
std::string_view placeholder(api::canvas::CardKind kind)
{
    switch (kind) {
    case api::canvas::CardKind::Character:
        return "Describe this character's role, personality, and background...";
    case api::canvas::CardKind::Location:
        return "Detail this place's atmosphere, history, and significance...";
    case api::canvas::CardKind::Lore:
        return "Document the world's history, rules, or mythology...";
    case api::canvas::CardKind::Plot:
        return "Outline what happens at this story beat...";
    case api::canvas::CardKind::Item:
    case api::canvas::CardKind::Faction:
        return "Start writing...";
    }
    // Reached by a value that matches no case above, so such a card still gets a prompt. The
    // returned views point at string literals and stay valid after the call.
    return "Start writing...";
}

std::optional<vorn::AnyElement> text(util::SharedString content, theme::TypeStyle const& style, theme::Theme const& theme,
                                     float rem, double zoom)
{
    // With a rem of 16 and a zoom of 0.5, `body_style` gives 0.875 * 16 * 0.5 = 7 pixels, and the
    // line height follows from that at about 10.
    float const size = style.size * rem * static_cast<float>(zoom);
    // At a rem of 16 and a zoom of 0.08 a title comes to 1.12 pixels and is built, while an act
    // label comes to 0.96 and is left out.
    if (size < 1.0f) {
        return std::nullopt;
    }
    return vorn::into_any_element(vorn::div()
                                      .font(theme.font(style))
                                      .text_size(px(size))
                                      .line_height(px(size * style.line_height))
                                      .child(std::move(content)));
}

// The list is taken by value, so the scaling changes this function's own copy and the theme's
// shadows keep their unzoomed sizes for the next call.
std::vector<vorn::BoxShadow> scaled(std::vector<vorn::BoxShadow> shadows, float z)
{
    for (auto& shadow : shadows) {
        shadow.offset = {shadow.offset.x * z, shadow.offset.y * z};
        shadow.blur_radius = shadow.blur_radius * z;
        shadow.spread_radius = shadow.spread_radius * z;
    }
    return shadows;
}

// Fills the row or panel it is put in. The minimum width of zero lets the slot become narrower
// than the input's content instead of pushing the card's layout wider.
vorn::AnyElement editing_slot(vorn::Entity<ui::text_area::TextArea> const& text_area)
{
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .flex_grow()
                                      .w_full()
                                      .h_full()
                                      .min_w(px(0))
                                      .on_mouse_down(vorn::MouseButton::left(),
                                                     [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) {
                                                         // Without this the press would travel on to the
                                                         // title or body listener around the slot and then to
                                                         // the frame's, and `press_card` would run while the
                                                         // user is only placing the caret.
                                                         app.stop_propagation();
                                                     })
                                      .child(vorn::AnyView(text_area)));
}

namespace {

// A press on one part of the card, handed to the canvas.
auto pressed(vorn::Context<Canvas>& cx, api::canvas::CardId id, CardPart part)
{
    // The id is moved into the listener because the event comes after this render has returned, so
    // the listener must not depend on the card reference. The canvas and the inner `cx` are those
    // of the event, not of the render.
    return cx.listener<vorn::MouseDownEvent>([id = std::move(id), part](Canvas& canvas, vorn::MouseDownEvent const& event,
                                                                       vorn::Window& window, vorn::Context<Canvas>& cx) {
        canvas.press_card(id, part, event, window, cx);
    });
}

// Builds the strip with the act button. It sits beside the scrolling text area and not inside it,
// so a press on the strip outside the button reaches the frame's listener and not the body's.
vorn::AnyElement render_act(api::canvas::Card const& card, CardLook const& look, theme::Theme const& theme, float rem, float z,
                            vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const c = colours::of(theme.palette());
    // One name serves as the element id, the anchor probe's key and the id given to `reachable`,
    // so the three must change together. The card's id in it keeps the badges of different cards
    // apart.
    std::string const name = fmt::format("canvas-act-{}", card.id);
    std::string const label = card.act_number ? fmt::format("Act {}", *card.act_number) : std::string("Act");
    // The visible label is terse, so assistive technology gets the action as well: act 2 shows
    // "Act 2" and is announced as "Change plot act, currently Act 2". A card with no act shows
    // "Act" and is announced as "Assign plot act".
    std::string const accessible =
        card.act_number ? fmt::format("Change plot act, currently Act {}", *card.act_number) : std::string("Assign plot act");
    auto badge = vorn::div()
                     .id(vorn::ElementId(util::SharedString(name)))
                     .aria_label(util::SharedString(accessible))
                     .role(vorn::A11yRole::Button)
                     .flex()
                     .flex_row()
                     .items_center()
                     .h(px(1.5f * rem * z))
                     .p_x(px(0.25f * rem * z))
                     .gap(px(0.125f * rem * z))
                     .rounded(px(0.375f * rem * z))
                     .text_color(c.muted_text)
                     .cursor_pointer()
                     .hover([hover = c.badge_hover, text = c.card_text](vorn::StyleRefinement s) {
                         s.background = vorn::solid_background(hover);
                         s.text.color = text;
                         return s;
                     })
                     .on_mouse_down(vorn::MouseButton::left(),
                                    [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                     .on_click(cx.listener<vorn::ClickEvent>([id = card.id](Canvas& canvas, vorn::ClickEvent const&, vorn::Window& window,
                                                                            vorn::Context<Canvas>& cx) {
                         // The press that begins the click is stopped above, so opening the menu
                         // does not also press the card.
                         canvas.open_act_menu(id, window, cx);
                     }))
                     .child(look.anchors.probe(util::SharedString(name)))
                     .child(ui::icon::Icon{ui::icon::IconName::PlotAct, 0.75f * z, c.muted_text});
    // The radius passed here equals the badge's own corner radius and has to be kept in step with
    // it.
    badge = ui::reachable(std::move(badge).relative(), vorn::ElementId(util::SharedString(name)), 0.375f * rem * z, window, cx);
    if (look.menu_open) {
        badge = std::move(badge).aria([](vorn::AriaProperties& a) { a.expanded = true; });
    }
    // When the zoom makes the label too small, the badge keeps its icon and its click listener.
    if (auto shown = text(util::SharedString(label), act_style, theme, rem, z)) {
        badge = std::move(badge).child(std::move(*shown));
    }
    // The bottom corners use the same 0.75 rem radius as the body panel, which is not clipped on
    // plot cards, so the strip has to round itself to fit.
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_row()
                                      .flex_none()
                                      .p_y(px(0.5f * rem * z))
                                      .p_x(px(0.75f * rem * z))
                                      .rounded_b(px(0.75f * rem * z))
                                      .bg(c.act_strip)
                                      .child(std::move(badge)));
}

}  // namespace

// Builds the frame first, then the title row and the body panel, and joins them at the end. The
// builders are consumed by each step, so every conditional addition moves the element and assigns
// the result back.
vorn::AnyElement render_card(api::canvas::Card const& card, CardLook const& look, camera::Camera const& camera, float rem,
                             vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    auto const pair = colours::pair(theme.palette(), card.card_type);
    float const z = static_cast<float>(camera.zoom);
    bool const plot = card.card_type == api::canvas::CardKind::Plot;

    // The position comes from `look.origin`, while the size comes from the card. With a camera x
    // of 100, an origin x of 40 and a zoom of 0.5, the left edge lands at 100 + 40 * 0.5 = 120.
    // The sum is done in double and narrowed to float last.
    auto element = vorn::div()
                       .id(vorn::ElementId(util::SharedString(fmt::format("canvas-card-{}", card.id))))
                       .role(vorn::A11yRole::Group)
                       .aria_label(util::SharedString(card.title.empty() ? std::string("Untitled canvas card") : card.title))
                       .aria([selected = look.selected](vorn::AriaProperties& a) { a.selected = selected; })
                       .absolute()
                       .left(px(static_cast<float>(camera.x + look.origin.x * camera.zoom)))
                       .top(px(static_cast<float>(camera.y + look.origin.y * camera.zoom)))
                       .w(px(static_cast<float>(card.width * camera.zoom)))
                       .h(px(static_cast<float>(card.height * camera.zoom)))
                       .flex()
                       .flex_col()
                       .rounded(px(15 * z))
                       .pl(px(3 * z))
                       .pr(px(3 * z))
                       .pb(px(3 * z))
                       .bg(pair.card)
                       .text_color(c.card_text)
                       .on_mouse_down(vorn::MouseButton::left(), pressed(cx, card.id, CardPart::Frame))
                       .on_key_down(cx.listener<vorn::KeyDownEvent>([id = card.id](Canvas& canvas, vorn::KeyDownEvent const& event,
                                                                                  vorn::Window& window, vorn::Context<Canvas>& cx) {
                           canvas.card_key_down(id, event, window, cx);
                       }));
    if (look.focus) {
        element = std::move(element).track_focus(*look.focus);
    }
    // The ring lies just outside the card: it is inset by -2 with a border of 2, and its radius of
    // 17 is the card's 15 plus those 2, so the curves stay parallel. Being absolute, it takes no
    // room in the column.
    if (look.selected || look.focused) {
        element = std::move(element).child(vorn::div()
                                               .absolute()
                                               .inset(px(-2 * z))
                                               .border(px(2 * z))
                                               .border_color(c.selection_ring)
                                               .rounded(px(17 * z)));
    }

    // The title row.
    auto title = vorn::div()
                     .flex()
                     .flex_row()
                     .flex_none()
                     .items_center()
                     .w_full()
                     .h(px(2.25f * rem * z))
                     .p_y(px(0.5f * rem * z))
                     .p_x(px(0.75f * rem * z))
                     .overflow_hidden()
                     .on_mouse_down(vorn::MouseButton::left(), pressed(cx, card.id, CardPart::Title));
    // An open title editor wins over the writing status, so text being typed is not replaced when
    // the companion starts on the card.
    if (look.editing && look.editing->field() == editing::Field::Title) {
        title = std::move(title).child(editing_slot(look.editing->text_area()));
    } else if (auto shown = text(util::SharedString(look.written ? std::string(writing_status) : card.title), title_style, theme, rem, z)) {
        // The zero minimum width lets this wrapper shrink below the text's full width, which
        // `truncate` needs to cut a long title.
        title = std::move(title).child(vorn::div().min_w(px(0)).truncate().child(std::move(*shown)));
    }
    // While the title is being edited the row holds an input, so it is not labelled as a status.
    if (look.written && !(look.editing && look.editing->field() == editing::Field::Title)) {
        // Told to assistive technology too, which hears the card's title as its name.
        title = std::move(title)
                    .id(vorn::ElementId(util::SharedString(fmt::format("canvas-card-writing-{}", card.id))))
                    .role(vorn::A11yRole::Status)
                    .aria_label(util::SharedString::from_static(writing_status));
    }

    // The body panel and its scrolling text.
    auto body_area = vorn::div()
                         .id(vorn::ElementId(util::SharedString(fmt::format("canvas-card-body-{}", card.id))))
                         .flex()
                         .flex_col()
                         .flex_grow()
                         .min_h(px(0))
                         .w_full()
                         .overflow_y_scroll()
                         .pt(px(0.5f * rem * z))
                         .pr(px(rem * z))
                         .pb(px(0.75f * rem * z))
                         .pl(px(rem * z))
                         .on_mouse_down(vorn::MouseButton::left(), pressed(cx, card.id, CardPart::Body))
                         .on_scroll_wheel([](vorn::ScrollWheelEvent const& event, vorn::Window&, vorn::App& app) {
                             // A plain wheel scrolls the body; with Ctrl or Super it zooms the stage.
                             if (!event.modifiers.control && !event.modifiers.platform) {
                                 app.stop_propagation();
                             }
                         });
    // An editor open on the body also wins over the companion's text; an editor open on the title
    // leaves the body to the branch below.
    if (look.editing && look.editing->field() == editing::Field::Body) {
        body_area = std::move(body_area).child(editing_slot(look.editing->text_area()));
    } else {
        std::string shown_text;
        vorn::Hsla colour = c.body_text;
        // The order matters: companion text is shown as it stands whenever it is present, even if
        // empty, so the placeholder does not appear during writing. A body of only spaces or line
        // breaks counts as blank and gets the muted placeholder. Any other body goes through
        // `card_body::read` first.
        if (look.written) {
            shown_text = std::string(*look.written);
        } else if (util::utf8::trim_white_space(card.body).empty()) {
            shown_text = std::string(placeholder(card.card_type));
            colour = c.muted_text;
        } else {
            shown_text = document::card_body::read(card.body);
        }
        // The colour is set on the wrapper because `text` sets none of its own.
        if (auto shown = text(util::SharedString(std::move(shown_text)), body_style, theme, rem, z)) {
            body_area = std::move(body_area).child(vorn::div().text_color(colour).whitespace_normal().child(std::move(*shown)));
        }
    }
    // The panel takes the height left under the title. The zero minimum height, here and on the
    // text area, lets long text scroll inside instead of stretching the panel.
    auto body = vorn::div()
                    .flex()
                    .flex_col()
                    .flex_grow()
                    .flex_shrink()
                    .min_h(px(0))
                    .w_full()
                    .rounded(px(0.75f * rem * z))
                    .bg(pair.body)
                    .shadow(scaled(theme.palette().shadow_card, z))
                    .child(std::move(body_area));
    // Clipping keeps the text inside the rounded corners.
    if (!plot) {
        body = std::move(body).overflow_hidden();
    } else {
        // Added after the text area and with `flex_none`, the strip keeps its height at the
        // panel's foot while the text above it scrolls.
        body = std::move(body).child(render_act(card, look, theme, rem, z, window, cx));
    }

    element = std::move(element).child(std::move(title)).child(std::move(body));
    // Added last so that it is painted over the title and body. It lies inside the card's edge and
    // the selection ring outside, so both can show at once.
    if (look.written) {
        element = std::move(element).child(
            vorn::div().absolute().inset(px(0)).border(px(2 * z)).border_color(c.writing_ring).rounded(px(15 * z)));
    }
    return vorn::into_any_element(std::move(element));
}

}  // namespace workspace::canvas::card
