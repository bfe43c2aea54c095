// The stage's controls in its lower right corner (zoom in, reset view, zoom out, the help button
// with the legend above it) and the empty state of a canvas without cards.

#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/button.h"
#include "ui/icon_button.h"
#include "ui/vael_target.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/scene/path_builder.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas {

using vorn::px;
using vorn::rems;

namespace {

// Turns an action on the canvas into a click handler. The handler holds the canvas weakly and
// drops the result of the update, so a button never keeps the canvas alive and a click that comes
// after the canvas has closed does nothing. The action is copied into the handler and runs long
// after the render that made it, so whatever it captures must be held by value.
template <typename F>
ui::press::ClickHandler on_canvas(vorn::WeakEntity<Canvas> self, F f)
{
    return [self = std::move(self), f](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { f(canvas, cx); });
    };
}

// The text is copied into an owned string, so the view passed in needs to stay valid only during
// the call.
vorn::AnyElement keycap(std::string_view text, colours::Colours const& c)
{
    return vorn::into_any_element(vorn::div()
                                      .p_x(rems(0.375f))
                                      .rounded(rems(0.25f))
                                      .border(px(1))
                                      .border_color(c.border)
                                      .font_weight(vorn::FontWeight(500))
                                      .child(util::SharedString(std::string(text))));
}

// One entry of the legend: the meaning on top and, below it, the gesture as a wrapping line of
// parts in the order the row gives them.
vorn::AnyElement legend_row(controls::Row const& row, colours::Colours const& c)
{
    // Each child call consumes the builder and hands back a new one, hence the moves and
    // reassignments in the loop below.
    auto gesture = vorn::div().flex().flex_row().flex_wrap().items_center().gap(rems(0.25f)).text_size(rems(0.8125f));
    for (auto const& part : row.gesture) {
        // There is no default case, so a new kind of part adds nothing to the line until it gets a
        // case here.
        switch (part.kind) {
        case controls::Part::Kind::Key:
            gesture = std::move(gesture).child(keycap(part.text, c));
            break;
        case controls::Part::Kind::Text:
            gesture = std::move(gesture).child(util::SharedString(std::string(part.text)));
            break;
        case controls::Part::Kind::Or:
            gesture = std::move(gesture).child(
                vorn::div().text_color(c.muted_text).font_weight(vorn::FontWeight(500)).child(util::SharedString(std::string(part.text))));
            break;
        }
    }
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.25f))
                                      .border(px(1))
                                      .border_color(c.border)
                                      .rounded(rems(0.75f))
                                      .p_y(rems(0.5f))
                                      .p_x(rems(0.75f))
                                      .child(vorn::div()
                                                 .text_size(rems(0.8125f))
                                                 .font_weight(vorn::FontWeight(500))
                                                 .child(util::SharedString(std::string(row.meaning))))
                                      .child(std::move(gesture)));
}

}  // namespace

// Builds a column pinned to the lower right corner: the toolbar always, and the legend above it
// while legend_shows() holds. Zoom limits and the legend's state are read during this call, so a
// change to either appears only with the next render.
vorn::AnyElement Canvas::render_controls(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    auto self = cx.weak_entity();
    // Read once, so that the help button's label, its toggled state and the presence of the legend
    // agree within one render.
    bool const shows = legend_shows();

    // Makes one icon button whose label also serves as its tooltip. The lambda borrows window and
    // cx by reference, so it may be called only while this render runs; the click handler passed
    // to it outlives the render and must not borrow either.
    auto button = [&](std::string_view id, std::string_view label, ui::icon::IconName icon, bool disabled, ui::press::ClickHandler click) {
        ui::icon_button::IconButton made(vorn::ElementId(util::SharedString(std::string(id))), util::SharedString(std::string(label)),
                                         icon);
        made.tooltip = util::SharedString(std::string(label));
        made.disabled = disabled;
        made.on_click = std::move(click);
        return std::move(made).render(window, cx);
    };
    // The zoom limits are compared inclusively, so zoom in is disabled as soon as the camera
    // stands exactly at MAX_ZOOM, and zoom out at MIN_ZOOM. Reset view is enabled at every zoom,
    // since the view may also have been panned.
    auto zoom = vorn::div()
                    .id("canvas-zoom")
                    .role(vorn::A11yRole::Group)
                    .aria_label(util::SharedString::from_static("Zoom controls"))
                    .flex()
                    .flex_row()
                    .items_center()
                    .gap(rems(0.125f))
                    .child(ui::vael_target::VaelTarget(
                               "canvas.zoom-in", button("zoom-in", "Zoom in", ui::icon::IconName::Plus, viewport_->camera().zoom >= camera::MAX_ZOOM,
                                                        on_canvas(self, [](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.zoom_in(cx); })))
                               .label(util::SharedString::from_static("Zoom in")))
                    .child(ui::vael_target::VaelTarget("canvas.reset-view",
                                                       button("reset-view", "Reset view", ui::icon::IconName::CanvasResetView, false,
                                                              on_canvas(self, [](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                                                  canvas.reset_view(cx);
                                                              })))
                               .label(util::SharedString::from_static("Reset view")))
                    .child(ui::vael_target::VaelTarget(
                               "canvas.zoom-out", button("zoom-out", "Zoom out", ui::icon::IconName::Minus, viewport_->camera().zoom <= camera::MIN_ZOOM,
                                                         on_canvas(self, [](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.zoom_out(cx); })))
                               .label(util::SharedString::from_static("Zoom out")));
    // The label names what a press will do, not the present state: with the legend open it reads
    // "Hide canvas controls".
    std::string_view const help_label = shows ? "Hide canvas controls" : "Show canvas controls";
    ui::icon_button::IconButton help(vorn::ElementId("canvas-controls-help-button"), util::SharedString(std::string(help_label)),
                                     ui::icon::IconName::QuestionMark);
    // The toggled state carries what the label does not say, namely whether the legend is open
    // now.
    help.toggled = shows;
    help.on_click = on_canvas(self, [](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.press_help(cx); });
    // The panel occludes the stage, so that a press between its buttons is not taken for a press
    // on the canvas beneath. The probe beside the help button records that button's area under
    // "canvas-controls-help"; the legend's outside-press listener looks it up by the same name, so
    // the two strings must stay equal.
    auto toolbar = vorn::div()
                       .id("canvas-view-controls")
                       .role(vorn::A11yRole::Group)
                       .aria_label(util::SharedString::from_static("Canvas view controls"))
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.25f))
                       .p(rems(0.25f))
                       .rounded(rems(0.75f))
                       .bg(c.panel)
                       .shadow(theme.palette().shadow_popover)
                       .occlude()
                       .child(std::move(zoom))
                       .child(vorn::div()
                                  .id("canvas-controls-help")
                                  .relative()
                                  .child(links_->anchors().probe(util::SharedString::from_static("canvas-controls-help")))
                                  .child(std::move(help).render(window, cx)));

    // Only the right and bottom edges are set here, so without the legend the column is just as
    // tall as the toolbar. Aligning the items to the end keeps both the toolbar and the wider
    // legend flush with the right edge.
    auto column = vorn::div().absolute().right(rems(0.75f)).bottom(rems(1.0f)).flex().flex_col().items_end().gap(rems(0.5f));
    if (shows) {
        // A minimum height of zero together with flex_shrink lets the legend become shorter than
        // its rows on a low stage, and the rows then scroll. Without them the legend would keep
        // its full height and run past the top of the column.
        auto legend_element = vorn::div()
                                  .id("canvas-controls-legend")
                                  .role(vorn::A11yRole::Group)
                                  .aria_label(util::SharedString::from_static("Canvas controls"))
                                  .occlude()
                                  .flex()
                                  .flex_col()
                                  .gap(rems(0.5f))
                                  .w(rems(31.25f))
                                  .min_h(px(0))
                                  .flex_shrink()
                                  .overflow_y_scroll()
                                  .p(rems(0.5f))
                                  .rounded(rems(1.0f))
                                  .bg(c.panel)
                                  .shadow(theme.palette().shadow_popover)
                                  .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                                      [](Canvas& canvas, vorn::MouseDownEvent const& event, vorn::Window&, vorn::Context<Canvas>& cx) {
                                          // The help button lies outside the legend, so pressing
                                          // it arrives here too. If the legend were dismissed now,
                                          // the button's own click would then act on a legend that
                                          // is already closed. While no area has been recorded for
                                          // the button, a press on it counts as any other press
                                          // outside.
                                          auto const help_area = canvas.links_->anchors().get("canvas-controls-help");
                                          if (help_area && help_area->contains(event.position)) {
                                              return;
                                          }
                                          canvas.dismiss_legend(cx);
                                      }))
                                  .child(vorn::div()
                                             .text_size(rems(0.875f))
                                             .font_weight(vorn::FontWeight(500))
                                             .child(util::SharedString::from_static("Canvas controls")));
        for (auto const& row : controls::rows()) {
            legend_element = std::move(legend_element).child(legend_row(row, c));
        }
        // The top edge is set only with the legend: it bounds the column's height, and so gives
        // the legend a limit to shrink to. On a stage 40 rem high the column gets 38 rem, one rem
        // being left free at each end. justify_end then keeps a short legend down by the toolbar
        // instead of at the top.
        column = std::move(column).top(rems(1.0f)).justify_end().child(std::move(legend_element));
    }
    // The toolbar is added last, so it keeps its place in the corner whether or not the legend is
    // above it.
    return vorn::into_any_element(std::move(column).child(std::move(toolbar)));
}

namespace {

// Three small cards linked by two lines: what a canvas becomes.
vorn::AnyElement illustration(theme::Palette const& palette, float rem)
{
    // The factor scales the alpha the palette already has instead of replacing it, so a theme with
    // translucent muted text gets fainter shapes: an alpha of 0.5 becomes 0.14.
    vorn::Hsla const shape = palette.text_muted.alpha(palette.text_muted.a * 0.28f);
    vorn::Hsla const link = palette.text_muted.alpha(palette.text_muted.a * 0.36f);
    // Positions are in rems from the upper left corner of the illustration. The two bars stand for
    // a title and a line of text.
    auto small_card = [&](float left, float top) {
        return vorn::div()
            .absolute()
            .left(rems(left))
            .top(rems(top))
            .w(rems(7.0f))
            .h(rems(4.25f))
            .rounded(rems(0.75f))
            .bg(palette.surface_raised)
            .shadow(palette.shadow_card)
            .child(vorn::div().absolute().left(rems(0.75f)).top(rems(0.75f)).w(rems(3.0f)).h(rems(0.5f)).rounded(rems(0.25f)).bg(shape))
            .child(vorn::div().absolute().left(rems(0.75f)).top(rems(1.625f)).w(rems(5.0f)).h(rems(0.375f)).rounded(rems(0.25f)).bg(shape));
    };
    // The box is just large enough for the cards: the rightmost ends at 9.5 + 7 = 16.5 rem and the
    // lowest at 5.5 + 4.25 = 9.75 rem, so moving or resizing a card means changing the box as
    // well. The line layer is the first child, so the cards are drawn over it where they overlap.
    return vorn::into_any_element(
        vorn::div()
            .relative()
            .flex_none()
            .w(rems(16.5f))
            .h(rems(9.75f))
            .child(vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                                [link, rem](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App&) {
                                    // Paths are painted in window coordinates, so the layer's
                                    // origin is added to each rem offset. With a rem of 16 pixels,
                                    // point(6.625, 3.5) lies 106 pixels right of the origin and
                                    // 56.5 below it, the last half pixel being the fixed shift in
                                    // y.
                                    auto point = [&](float x, float y) {
                                        return vorn::Point<vorn::Pixels>{bounds.origin.x + px(x * rem), bounds.origin.y + px(y * rem + 0.5f)};
                                    };
                                    for (auto [from, to] : {std::pair{point(6.625f, 3.5f), point(11.0708f, 2.2252f)},
                                                            std::pair{point(8.375f, 5.75f), point(12.4586f, 7.9213f)}}) {
                                        auto path = vorn::PathBuilder::stroke(px(1));
                                        path.move_to(from).line_to(to);
                                        // A path that cannot be built is left out; the other line
                                        // and the cards are still drawn.
                                        if (auto built = std::move(path).build()) {
                                            window.paint_path(std::move(*built), link);
                                        }
                                    }
                                })
                       .absolute()
                       .inset(px(0)))
            .child(small_card(0.375f, 1.125f))
            .child(small_card(9.5f, 0.0f))
            .child(small_card(4.75f, 5.5f)));
}

}  // namespace

// Fits the empty state to the height its frame was last given. As the room shrinks, first the
// illustration goes, then the heading with its text, and at last the card buttons, which leaves a
// bare frame.
vorn::AnyElement Canvas::render_empty(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    // Recorded areas are in pixels while the frame's padding is in rems, so the size of a rem is
    // needed to subtract one from the other.
    float const rem = window.rem_size().value;
    // This is the area the probe in the frame below recorded earlier. Before there is one, room
    // stays empty and every part is shown.
    auto const recorded = links_->anchors().get("canvas-empty");
    std::optional<float> room;
    if (recorded) {
        // The 4.5 rem are the frame's own padding, 4 above and 0.5 below, and must change with it.
        // With a rem of 16 pixels, a frame 350 pixels high leaves 350 - 72 = 278, which is enough
        // for the heading but not for the illustration.
        room = recorded->size.height.value - 4.5f * rem;
    }
    auto frame = vorn::div()
                     .id("canvas-empty")
                     .role(vorn::A11yRole::Group)
                     .aria_label(util::SharedString::from_static("Start your canvas"))
                     .relative()
                     .flex()
                     .flex_col()
                     .flex_grow()
                     .min_h(px(0))
                     .items_center()
                     .justify_center()
                     .pt(rems(4.0f))
                     .p_x(rems(1.75f))
                     .pb(rems(0.5f))
                     .child(links_->anchors().probe(util::SharedString::from_static("canvas-empty")));
    // The bare frame still contains the probe, so its height goes on being recorded and the
    // content can come back once there is more room.
    if (room && *room <= 44) {
        return vorn::into_any_element(std::move(frame));
    }
    auto self = cx.weak_entity();
    auto first_cards = vorn::div()
                           .id("canvas-first-cards")
                           .role(vorn::A11yRole::Group)
                           .aria_label(util::SharedString::from_static("Create a card"))
                           .flex()
                           .flex_row()
                           .flex_wrap()
                           .justify_center()
                           .gap(rems(0.5f));
    struct First {
        std::string_view label;
        api::canvas::CardKind kind;
    };
    // The labels are what the writer reads and need not match the kind's name: "Note" makes a Lore
    // card.
    for (auto const& [label, kind] : {First{"Character", api::canvas::CardKind::Character}, First{"Location", api::canvas::CardKind::Location},
                                      First{"Note", api::canvas::CardKind::Lore}, First{"Plot point", api::canvas::CardKind::Plot}}) {
        // The element id is built from the label, so two buttons with the same label would share
        // one id.
        ui::button::Button made(vorn::ElementId(util::SharedString(fmt::format("canvas-first-{}", label))), util::SharedString(std::string(label)));
        // The kind is captured by value because the click comes after the loop variable is gone.
        made.on_click = on_canvas(self, [kind](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.add_card(kind, cx); });
        first_cards = std::move(first_cards).child(std::move(made).render(window, cx));
    }
    // Full height with vertical scrolling keeps the buttons reachable when the parts that remain
    // are still taller than the frame.
    auto content = vorn::div()
                       .id("canvas-empty-content")
                       .flex()
                       .flex_col()
                       .items_center()
                       .justify_center()
                       .w_full()
                       .max_w(rems(32.5f))
                       .h_full()
                       .overflow_y_scroll()
                       .gap(rems(1.25f));
    // The comparison is strict: with exactly 300 pixels of room the illustration is already left
    // out.
    if (!room || *room > 300) {
        content = std::move(content).child(illustration(theme.palette(), rem));
    }
    if (!room || *room > 120) {
        content = std::move(content).child(
            vorn::div()
                .flex()
                .flex_col()
                .items_center()
                .gap(rems(0.5f))
                .text_center()
                .child(vorn::div().role(vorn::A11yRole::Heading).text_size(rems(1.5f)).font_weight(vorn::FontWeight(500)).child(
                    util::SharedString::from_static("Start your canvas")))
                .child(vorn::div().max_w(rems(21.25f)).text_size(rems(0.875f)).text_color(c.muted_text).child(
                    util::SharedString::from_static("Add a first card to begin mapping this project."))));
    }
    // The buttons come after the optional parts, so they are present at every height that gets
    // past the early return.
    return vorn::into_any_element(std::move(frame).child(std::move(content).child(std::move(first_cards))));
}

}  // namespace workspace::canvas
