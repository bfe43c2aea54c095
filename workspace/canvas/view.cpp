// The canvas view, rebuilt from the canvas every frame: the header over the stage, and on the
// stage the dot grid, the relation lines, the cards, the selection frames, the floating pieces
// and the messages for loading, failure, an empty canvas and failed saves.

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/actions.h"
#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/button.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/menu_slot.h"
#include "ui/motion/transition.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/actions.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/card.h"
#include "workspace/canvas/cards.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/kept_cards.h"
#include "workspace/canvas/kept_grid.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/painted.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas {

using vorn::px;
using vorn::rems;

namespace {

constexpr std::string_view view_target = "workspace::canvas::view";
constexpr theme::TypeStyle header_style{0.875f, 400.0f, 1.4286f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle message_style{1.0f, 400.0f, 1.5f, -0.008f, theme::Face::Sans};

// A handler of a canvas action that acts only while the canvas or one of its cards has the
// focus; otherwise the action goes on to the handlers around the canvas.
template <typename A, typename F>
auto focused_handler(vorn::WeakEntity<Canvas> self, F f)
{
    // The stored `f` is called through a const closure, so it must be callable as const, and it
    // must return a bool: true when it handled the action, false to let the action travel on.
    return [self = std::move(self), f = std::move(f)](A const&, vorn::Window& window, vorn::App& app) {
        // `update` gives no value once the canvas is gone, and `value_or(false)` turns that into
        // "not acted". A dead canvas, a canvas without the focus and an `f` that returned false
        // thus all end in `propagate`, so an outer handler of the same action still gets its turn.
        bool const acted = self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   if (!canvas.holds_focus(window)) {
                                       return false;
                                   }
                                   return f(canvas, window, cx);
                               }).value_or(false);
        if (!acted) {
            app.propagate();
        }
    };
}

// The grid's dots, painted as small quads from values copied when it is built, from what `kept`
// keeps of them while they stay the same.
vorn::AnyElement grid(camera::Camera const& camera, vorn::Hsla colour, float rem, std::shared_ptr<KeptGrid> kept)
{
    // `dots` carries everything the painting depends on besides the bounds, and both are handed to
    // `kept->paint` together with the painter. A new input to the painting has to become part of
    // `KeptGrid::Dots`, or the kept dots could not be told from stale ones. The offsets are taken
    // through `camera::whole`, as `render_stage` does for the selection frame.
    KeptGrid::Dots const dots{camera::grid_spacing(camera.zoom), camera::whole(camera.x), camera::whole(camera.y), colour, rem};
    return vorn::into_any_element(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [dots, kept = std::move(kept)](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App&) {
                         auto const paint = [&](vorn::PaintPrimitives& target) {
                             // Finds the first dot at or after the near edge by wrapping the
                             // camera's offset into one spacing. `fmod` keeps the sign of its
                             // first argument, hence the correction: with a spacing of 20, an
                             // offset of 47 gives 7, while -7 gives -7 and then 13. Without the
                             // correction a negative offset would start the row outside the
                             // bounds.
                             auto start = [spacing = dots.spacing](double offset) {
                                 double r = std::fmod(offset, spacing);
                                 return r < 0 ? r + spacing : r;
                             };
                             double const x0 = start(dots.x);
                             // The grid fills the whole canvas, header included, while the
                             // camera's offset counts from the stage's top. The header is 2.5 rem
                             // high, so that much is added to keep the dots in step with the
                             // cards: at 16 pixels a rem, a camera y of 10 puts a dot row at 50,
                             // wrapped into the spacing.
                             double const y0 = start(dots.y + 2.5 * dots.rem);
                             double const width = bounds.size.width.value;
                             double const height = bounds.size.height.value;
                             float const dot = dots.rem / 8;
                             std::vector<vorn::Bounds<vorn::Pixels>> places;
                             // Both loops advance by the spacing alone, so it must be above zero
                             // for them to end. The number of dots grows with the square of the
                             // shrinking spacing: 1000 by 600 pixels hold about 1500 dots at a
                             // spacing of 20 and about 6000 at 10.
                             for (double x = x0; x < width; x += dots.spacing) {
                                 for (double y = y0; y < height; y += dots.spacing) {
                                     places.push_back({{bounds.origin.x + px(static_cast<float>(x)), bounds.origin.y + px(static_cast<float>(y))},
                                                       {px(dot), px(dot)}});
                                 }
                             }
                             vorn::PaintQuad look;
                             look.background = vorn::solid_background(dots.colour);
                             // One layer under everything: the scene orders the thousands of dots a
                             // far zoom shows once, not each against the others.
                             bool const layered = target.push_layer(bounds);
                             target.paint_quads(look, places);
                             // The layer is popped only if the push reported one; an unmatched pop
                             // would upset the layers of whatever paints around the grid.
                             if (layered) {
                                 target.pop_layer();
                             }
                         };
                         kept->paint(dots, bounds, paint, window);
                     })
            .absolute()
            .inset(px(0)));
}

// The floating box of the stage's messages: the loading or failure message and the save banner.
vorn::Div floating_message(theme::Theme const& theme, vorn::Hsla panel, float radius)
{
    return ui::type_style(vorn::div(), message_style, theme)
        .flex()
        .flex_row()
        .flex_wrap()
        .items_center()
        .justify_center()
        .p(rems(0.75f))
        .gap(rems(0.75f))
        .rounded(rems(radius))
        .bg(panel)
        .shadow(theme.palette().shadow_popover);
}

// A one-pixel frame over a rectangle of the stage.
vorn::AnyElement frame(double x, double y, double width, double height, vorn::Hsla colour)
{
    // The coordinates are pixels of the stage, not canvas units: the caller applies the zoom and
    // the camera's offset first. The element is absolute, so it lands there only as a direct child
    // of the stage element, which is `relative`.
    return vorn::into_any_element(vorn::div()
                                      .absolute()
                                      .left(px(static_cast<float>(x)))
                                      .top(px(static_cast<float>(y)))
                                      .w(px(static_cast<float>(width)))
                                      .h(px(static_cast<float>(height)))
                                      .border(px(1))
                                      .border_color(colour));
}

}  // namespace

vorn::AnyElement Canvas::render(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    // The state is brought up to date before anything is built from it: `render_cards`, reached
    // through `render_stage` further down, reads the selection and the focus handles in this same
    // frame.
    follow_selection(cx);
    show_vael_cards(cx);
    if (auto const* shown = std::as_const(*this).loaded()) {
        // Hands the stage the cards now loaded and a way to make a focus handle for one of them,
        // each made as a tab stop. `render_cards` looks handles up by a card's index in this same
        // list, so this has to run before it and after any change to the list.
        stage_->follow_focus(shown->cards, [&] {
            auto handle = cx->focus_handle();
            handle.set_tab_stop(true);
            return handle;
        });
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    float const rem = window.rem_size().value;
    auto self = cx.weak_entity();

    float const t = ui::motion::transition::toggled("canvas-header-inset", sidebar_open_,
                                                   {{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(260)}, window, cx);
    // The left padding runs between two ends as `t` moves. At 16 pixels a rem, `hidden_inset` is
    // 12.5 * 16 - 3 = 197, so `t` = 0 gives 197, `t` = 0.5 gives 197 + 0.5 * (16 - 197) = 106.5,
    // and `t` = 1 gives 16, one rem. The breadcrumb so slides along with the sidebar's state
    // instead of jumping.
    float const hidden_inset = 12.5f * rem - 3;
    auto back = vorn::div()
                    .id("canvas-back")
                    .aria_label(util::SharedString::from_static("Go back to project"))
                    .role(vorn::A11yRole::Link)
                    .flex()
                    .flex_row()
                    .items_center()
                    .gap(rems(0.25f))
                    .text_color(c.muted_text)
                    .hover([text = c.text](vorn::StyleRefinement s) {
                        s.text.color = text;
                        return s;
                    })
                    .cursor_pointer()
                    .on_click(cx.listener<vorn::ClickEvent>(
                        [](Canvas&, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Canvas>& cx) { cx.emit(CanvasEvent::BackToProject); }))
                    .child(ui::icon::Icon{ui::icon::IconName::ArrowLeft, 0.875f, c.muted_text})
                    .child(util::SharedString::from_static("Go back to project"));
    back = ui::reachable(std::move(back).relative(), "canvas-back", 0.375f * rem, window, cx);
    auto header = ui::type_style(vorn::div(), header_style, theme)
                      .id("canvas-breadcrumb")
                      .role(vorn::A11yRole::Navigation)
                      .aria_label(util::SharedString::from_static("Breadcrumb"))
                      .flex()
                      .flex_row()
                      .flex_none()
                      .items_center()
                      .gap(rems(0.5f))
                      .h(rems(2.5f))
                      .pr(rems(0.375f))
                      .pl(px(hidden_inset + t * (rem - hidden_inset)))
                      .child(std::move(back))
                      .child(vorn::div().text_color(c.muted_text).child(util::SharedString::from_static("/")))
                      .child(vorn::div().text_color(c.text).child(util::SharedString::from_static("Universe")));

    // The root tracks the canvas's own focus handle and names the key context, so the key and
    // action handlers below hang on this element. Its children go from back to front: the grid
    // first, then the header and the stage, and the act menu's elements at the end.
    auto root = vorn::div()
                    .id("canvas")
                    .track_focus(links_->focus())
                    .key_context("Canvas")
                    .role(vorn::A11yRole::Group)
                    .aria_label(util::SharedString::from_static("Canvas workspace"))
                    .relative()
                    .flex()
                    .flex_col()
                    .size_full()
                    .overflow_hidden()
                    .rounded(rems(0.75f))
                    .bg(c.background)
                    .text_color(c.text)
                    .on_key_down(cx.listener<vorn::KeyDownEvent>(
                        [](Canvas& canvas, vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx) {
                            canvas.key_down(event, window, cx);
                        }))
                    .on_key_up(cx.listener<vorn::KeyUpEvent>(
                        [](Canvas& canvas, vorn::KeyUpEvent const& event, vorn::Window&, vorn::Context<Canvas>& cx) { canvas.key_up(event, cx); }))
                    .on_action<DeleteSelection>(focused_handler<DeleteSelection>(
                        self, [](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& cx) { return canvas.delete_selection(cx); }))
                    .on_action<ClearSelection>(cx.listener<ClearSelection>(
                        [](Canvas& canvas, ClearSelection const&, vorn::Window& window, vorn::Context<Canvas>& cx) {
                            // Clearing the selection is a plain listener, without the focus test
                            // that `focused_handler` puts before deletion, undo and redo. It also
                            // passes nothing on itself; whatever should happen with the action is
                            // up to `clear_selection`.
                            canvas.clear_selection(window, cx);
                        }))
                    .on_action<editor::actions::Undo>(focused_handler<editor::actions::Undo>(
                        self, [](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& cx) {
                            // Undo and redo share `step_history`, with false for back and true for
                            // forward. Both handlers return true whatever the step did, so with
                            // the focus in the canvas the action stops here and never undoes
                            // something in an editor around it. Deletion differs: it returns the
                            // result of `delete_selection`, so a false there lets the action go
                            // on.
                            canvas.step_history(false, cx);
                            return true;
                        }))
                    .on_action<editor::actions::Redo>(focused_handler<editor::actions::Redo>(
                        self, [](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& cx) {
                            canvas.step_history(true, cx);
                            return true;
                        }))
                    .on_action<plot_act::ChooseAct>(cx.listener<plot_act::ChooseAct>(
                        [](Canvas& canvas, plot_act::ChooseAct const& action, vorn::Window&, vorn::Context<Canvas>& cx) {
                            // Choosing an act arrives as an action rather than a click handler on
                            // the card. It is handled at the root, where the menu's elements are
                            // attached too, and needs no focus test.
                            canvas.choose_act(action, cx);
                        }))
                    .child(grid(viewport_->camera(), c.grid_dot, rem, stage_->kept_grid()))
                    .child(std::move(header))
                    .child(ui::vael_target::VaelTarget("canvas.surface", render_stage(window, cx))
                               .label(util::SharedString::from_static("The canvas and its cards")));
    // The menu's elements become children of the root and not of the stage, so the stage's
    // `overflow_hidden` does not cut them off at its edges.
    for (auto& element : act_menu_->render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(element));
    }
    return vorn::into_any_element(std::move(root));
}

namespace {

// What the stage paints of one card it does not build as an element.
// A handle copied costs two look-ups in the focus map, and its drop one more: the paint points
// at `focus`, not a copy.
painted::CardPaint paint_of(std::size_t slot, api::canvas::Card const& each, card::CardLook const& look, vorn::FocusHandle const* focus,
                            painted::Look const& shared,
                            theme::Palette const& palette, colours::Colours const& c, camera::Camera const& camera,
                            painted::KeptCards& kept, std::uint64_t revision, vorn::Window& window)
{
    // A painted card takes its two colours from its kind, while the ring, text and strip colours
    // that all painted cards share travel once in `painted::Look`.
    auto const pair = colours::pair(palette, each.card_type);
    bool const plot = each.card_type == api::canvas::CardKind::Plot;
    // `texts` is a reference into what `kept` holds for this slot, and it is still read after
    // `act_label_width` below. That call must therefore leave the entry in place. The revision
    // goes in with the card so that kept texts can be told from those of an older state of the
    // cards.
    auto const& texts = kept.texts(slot, each, revision);
    painted::CardPaint out;
    out.slot = slot;
    out.card = pair.card;
    out.panel = pair.body;
    // While a card is being written, the status replaces its title and the text written so far
    // replaces its body, both taken from `look` and not from the card. Only the kept body can be a
    // placeholder, which is shown in the muted colour.
    out.title = look.written ? util::SharedString::from_static(card::writing_status) : texts.title;
    out.body_colour = c.body_text;
    if (look.written) {
        out.body = util::SharedString(*look.written);
    } else {
        out.body = texts.body;
        out.body_colour = texts.placeholder ? c.muted_text : c.body_text;
    }
    // Only a plot card has an act label, so the width is measured for that kind alone and stays 0
    // for the others; `parts_of` gets both the flag and the width.
    double label = 0;
    if (plot) {
        out.act_label = texts.act_label;
        label = kept.act_label_width(slot, shared, window);
    }
    // The parts are worked out from `look.origin`, not from the card's stored position, so a card
    // being dragged is painted where the pointer has taken it. `render_cards` gives the same parts
    // to the stage, so what is hit matches what is drawn.
    out.parts = painted::parts_of(look.origin, {each.width, each.height}, camera, shared.rem, plot, label);
    out.ring = look.selected || look.focused;
    out.writing = look.written.has_value();
    // The pointer may be null, and it is followed only when the layer is painted, after this
    // function has returned. The stage's focus handles must neither move nor go away between this
    // point and that painting.
    out.focus = focus;
    out.id = each.id;
    out.label = texts.label;
    out.selected = look.selected;
    return out;
}

}  // namespace

// Gives each card one of three fates: a place in the single painted layer, an element of its own,
// or nothing at all. The zoom decides whether painting is possible, the card's state whether it
// needs an element, and its rectangle whether it is near enough to show.
std::vector<vorn::AnyElement> Canvas::render_cards(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    std::vector<vorn::AnyElement> out;
    // Called before the early return, so the stage learns of a new round of painting even when no
    // card can be shown. The cards painted below are then reported to it one by one through
    // `painted`.
    stage_->begin_painting();
    auto const* shown = std::as_const(*this).loaded();
    auto const bounds = stage();
    // The stage's bounds come from a probe inside the element that `render_stage` is still
    // building, so any found here were measured in an earlier frame. Before the first measurement
    // there are none, and the cards wait for a later frame.
    if (!shown || !bounds) {
        return out;
    }
    float const rem = window.rem_size().value;
    camera::Extent const extent{bounds->size.width.value, bounds->size.height.value};
    auto const area = camera::drawn_area(viewport_->camera(), extent);
    auto const* move = stage_->move();

    // Far out, the stage paints the cards it shows; the others need no drawing at all.
    bool const paints = viewport_->camera().zoom < painted::element_zoom;
    // Two areas are in use: painted cards are tested against `view`, elements against
    // `drawn_area`. Keep the two apart when changing either test.
    auto const view = camera::view(viewport_->camera(), extent);
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    std::vector<painted::CardPaint> paint;
    painted::Look shared;
    if (paints) {
        paint.reserve(shown->cards.size());
        shared = {theme.font(card::title_style), theme.font(card::body_style), theme.font(card::act_style), c.card_text, c.muted_text,
                  c.act_strip, c.selection_ring, c.writing_ring, theme.palette().shadow_card, rem, viewport_->camera().zoom};
    }

    for (std::size_t slot = 0; slot < shown->cards.size(); ++slot) {
        auto const& each = shown->cards[slot];
        card::CardLook look;
        look.origin = {each.position_x, each.position_y};
        // During a move the dragged position stands in for the stored one. Everything after this
        // uses `look.origin`, so the visibility tests, the painting and the element agree on where
        // the card is.
        if (move) {
            if (auto dragged = move->dragged(each.id)) {
                look.origin = *dragged;
            }
        }
        look.editing = editing_ && editing_->card() == each.id ? editing_.get() : nullptr;
        look.selected = selection_->contains(each.id);
        auto const written = written_in_.find(each.id);
        // The slot is the card's index in the loaded list and must match the order given to
        // `follow_focus` earlier in the frame. A missing handle counts as not focused.
        vorn::FocusHandle const* const handle = stage_->focus().at(slot);
        look.focused = handle && window.input()->is_focused(*handle);
        if (written != written_in_.end()) {
            look.written = written->second;
        }
        look.menu_open = act_menu_->open && act_menu_->open->owner.card == each.id;
        camera::Area const rect{look.origin.x, look.origin.y, each.width, each.height};
        // A card that is being edited, has the focus or has its menu open needs a real element
        // even far out. Selection and writing do not force one, since `paint_of` carries both as
        // flags.
        if (paints && !look.editing && !look.focused && !look.menu_open) {
            if (camera::meets(rect, view)) {
                paint.push_back(paint_of(slot, each, look, handle, shared, theme.palette(), c, viewport_->camera(),
                                         *stage_->kept_cards(), cards_->revision(), window));
                // The parts are read from the entry just pushed, and this has to happen before
                // `paint` is moved into the layer after the loop. `Canvas::wheel` later asks the
                // stage which painted card lies under the pointer.
                stage_->painted({each.id, paint.back().parts});
            }
            // With painting on, an ordinary card outside the view ends here even if it is selected
            // or being written: it gets neither a place in the layer nor an element.
            continue;
        }
        // A card that is edited, selected or being written keeps its element even outside the
        // drawn area, so scrolling it away does not take the element apart in the middle of the
        // work. Other cards are skipped once they lie outside.
        if (!look.editing && !look.selected && written == written_in_.end() && !camera::meets(rect, area)) {
            continue;
        }
        if (handle) {
            look.focus = *handle;
        }
        look.anchors = links_->anchors();
        out.push_back(card::render_card(each, look, viewport_->camera(), rem, window, cx));
    }
    if (!paint.empty()) {
        // The layer goes in front of the elements in the list, which puts it beneath them on the
        // stage: an edited or focused card stays above its painted neighbours. `paint` and
        // `shared` are moved from here and must not be used afterwards.
        out.insert(out.begin(), painted::layer(std::move(paint), std::move(shared), stage_->kept_cards()));
    }
    return out;
}

namespace {

// The banner across the stage's top that says some changes were not saved.
vorn::AnyElement save_failure_banner(theme::Theme const& theme, vorn::Hsla panel, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    ui::button::Button dismiss(vorn::ElementId("dismiss-canvas-save-failure"), util::SharedString::from_static("Dismiss"));
    dismiss.on_click = cx.listener<vorn::ClickEvent>([](Canvas& canvas, vorn::ClickEvent const&, vorn::Window& window,
                                                        vorn::Context<Canvas>& cx) { canvas.dismiss_save_failure(window, cx); });
    constexpr std::string_view failure = "Some canvas changes could not be saved. Check your canvas before trying the action again.";
    // The same sentence serves as the alert's label and its visible text. `occlude` sits on the
    // banner alone and not on the full-width box that centres it. The maximum width of 1.0
    // relative keeps the banner within that box on a narrow stage, where its contents wrap.
    auto banner = floating_message(theme, panel, 1.0f)
                      .id("canvas-save-failure")
                      .role(vorn::A11yRole::Alert)
                      .aria_label(util::SharedString::from_static(failure))
                      .occlude()
                      .max_w(vorn::relative(1.0f))
                      .child(util::SharedString::from_static(failure))
                      .child(std::move(dismiss).render(window, cx));
    return vorn::into_any_element(vorn::div()
                                      .absolute()
                                      .top(px(0))
                                      .left(px(0))
                                      .right(px(0))
                                      .flex()
                                      .flex_row()
                                      .justify_center()
                                      .p(rems(1.0f))
                                      .child(std::move(banner)));
}

// Window-wide listeners of the gesture under way, for the frame that holds it.
vorn::AnyElement pointer_tracker(vorn::WeakEntity<Canvas> self)
{
    // The canvas element draws nothing; it exists because its paint step has the window's input at
    // hand to register listeners on. They hold the canvas weakly, so a listener does not keep a
    // closed canvas alive.
    return vorn::into_any_element(
        vorn::canvas(
            [](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
            [self](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
                auto* input = window.input();
                if (!input) {
                    return;
                }
                input->on_mouse_event<vorn::MouseDownEvent>([self](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase,
                                                                   vorn::Window&, vorn::App& app) {
                    // Each listener acts in one phase only, or a single event would be handled
                    // twice. Presses and releases are taken in the capture phase, before elements
                    // under the pointer can consume them; moves are taken in the bubble phase.
                    if (phase != vorn::DispatchPhase::Capture) {
                        return;
                    }
                    (void)self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.rail_mouse_down(event.position, cx); });
                });
                input->on_mouse_event<vorn::MouseMoveEvent>([self](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase,
                                                                   vorn::Window&, vorn::App& app) {
                    if (phase != vorn::DispatchPhase::Bubble) {
                        return;
                    }
                    if (!self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.pointer_moved(event.position, cx); })) {
                        util::log::debug(view_target, "the canvas closed during a gesture");
                    }
                });
                input->on_mouse_event<vorn::MouseUpEvent>(
                    [self](vorn::MouseUpEvent const&, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
                        if (phase != vorn::DispatchPhase::Capture) {
                            return;
                        }
                        // A release reaches the canvas wherever in the window it happens, so a
                        // drag that leaves the stage still ends. A failed update means the canvas
                        // is gone, which leaves only a log line to write.
                        if (!self.update(app, [&](Canvas& canvas, vorn::Context<Canvas>& cx) { canvas.pointer_released(window, cx); })) {
                            util::log::debug(view_target, "the canvas closed during a gesture");
                        }
                    });
            })
            .absolute()
            .inset(px(0)));
}

}  // namespace

// Builds the stage from back to front: relation lines, cards, selection frame, then either the
// composer, tray and controls or the loading or failure message, and last the rail, the save
// banner and the pointer tracker. The order of the `child` calls is the stacking order, so moving
// one changes what covers what.
vorn::AnyElement Canvas::render_stage(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    auto const bounds = stage();

    auto cards_layer = vorn::div().id("canvas-cards").role(vorn::A11yRole::Group).aria_label(util::SharedString::from_static("Canvas cards")).absolute().inset(px(0));
    for (auto& element : render_cards(window, cx)) {
        cards_layer = std::move(cards_layer).child(std::move(element));
    }

    // The frames: the rectangle being drawn, else the one around two or more selected cards.
    std::optional<vorn::AnyElement> selection_frame;
    auto const* marquee = stage_->marquee();
    // A press alone is not yet a marquee; the frame and the crosshair wait for `started`. The
    // smaller coordinate and the absolute difference let it be drawn in any direction: a press at
    // (300, 200) dragged to (120, 260) gives a frame at (120, 200), 180 wide and 60 high.
    if (marquee && marquee->started) {
        selection_frame = frame(std::min(marquee->press.x, marquee->current.x), std::min(marquee->press.y, marquee->current.y),
                                std::abs(marquee->press.x - marquee->current.x), std::abs(marquee->press.y - marquee->current.y),
                                c.frame);
    } else if (selection_->size() >= 2) {
        if (auto const around = selection_area()) {
            // `selection_area` answers in canvas units, so positions are scaled and shifted while
            // sizes are only scaled. At zoom 0.5 with a camera x of 30, an area at x 100 and 200
            // wide becomes a frame at 80, 100 wide. The marquee needs none of this, as its points
            // are already in stage pixels.
            selection_frame = frame(around->x * viewport_->camera().zoom + camera::whole(viewport_->camera().x), around->y * viewport_->camera().zoom + camera::whole(viewport_->camera().y),
                                    around->width * viewport_->camera().zoom, around->height * viewport_->camera().zoom, c.frame);
        }
    }
    vorn::CursorStyle cursor = vorn::CursorStyle::Arrow;
    // The order decides when several states hold at once: a marquee under way beats panning, and
    // panning beats a held space bar, so the open hand closes while the canvas is being dragged.
    if (marquee && marquee->started) {
        cursor = vorn::CursorStyle::Crosshair;
    } else if (stage_->panning()) {
        cursor = vorn::CursorStyle::ClosedHand;
    } else if (stage_->space_held()) {
        cursor = vorn::CursorStyle::OpenHand;
    }

    // A flex basis and a minimum height of zero let the stage take exactly the room the header
    // leaves, whatever its contents measure. The `canvas-stage` probe among its children records
    // its bounds, which `Canvas::stage` reads; without the probe neither the cards nor pointer
    // zooming would work.
    auto stage_element = vorn::div()
                             .id("canvas-stage")
                             .role(vorn::A11yRole::Group)
                             .aria_label(util::SharedString::from_static("Canvas"))
                             .relative()
                             .flex_grow()
                             .flex_shrink()
                             .flex_basis(px(0))
                             .min_h(px(0))
                             .overflow_hidden()
                             .cursor(cursor)
                             .on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>(
                                 [](Canvas& canvas, vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx) {
                                     canvas.wheel(event, window, cx);
                                 }))
                             .on_pinch(cx.listener<vorn::PinchEvent>(
                                 [](Canvas& canvas, vorn::PinchEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx) {
                                     canvas.pinch(event, window, cx);
                                 }))
                             .on_mouse_down(vorn::MouseButton::left(), cx.listener<vorn::MouseDownEvent>(
                                                                          [](Canvas& canvas, vorn::MouseDownEvent const& event,
                                                                             vorn::Window& window, vorn::Context<Canvas>& cx) {
                                                                              // Left and middle presses go to the same method with
                                                                              // the whole event, so `press_stage` has to tell the
                                                                              // buttons apart itself.
                                                                              canvas.press_stage(event, window, cx);
                                                                          }))
                             .on_mouse_down(vorn::MouseButton::middle(), cx.listener<vorn::MouseDownEvent>(
                                                                            [](Canvas& canvas, vorn::MouseDownEvent const& event,
                                                                               vorn::Window& window, vorn::Context<Canvas>& cx) {
                                                                                canvas.press_stage(event, window, cx);
                                                                            }))
                             .child(links_->anchors().probe(util::SharedString::from_static("canvas-stage")))
                             .child(render_relations(window, cx))
                             .child(std::move(cards_layer));
    if (selection_frame) {
        stage_element = std::move(stage_element).child(std::move(*selection_frame));
    }

    if (auto const* shown = std::as_const(*this).loaded()) {
        // The composer layer: the empty state above the canvas composer's place.
        float const width = bounds ? std::min(bounds->size.width.value - 232.0f, 512.0f) : 512.0f;
        auto composer = vorn::div().absolute().inset(px(0)).flex().flex_col().justify_end();
        if (shown->cards.empty()) {
            composer = std::move(composer).child(render_empty(window, cx));
        }
        // The composer is at most 512 pixels wide and gives way on a narrow stage: 1000 pixels
        // give 512, 600 give 368, and 200 give -32, which `max` lifts to 0. Before the stage has
        // been measured the width is 512.
        composer = std::move(composer).child(vorn::div().flex().flex_row().flex_none().justify_center().child(
            vorn::div()
                .relative()
                .w(px(std::max(width, 0.0f)))
                .pb(rems(1.0f))
                .child(links_->anchors().probe(util::SharedString::from_static("canvas-chat")))
                .child(vorn::AnyView(links_->chat()))));
        stage_element = std::move(stage_element).child(std::move(composer)).child(render_tray(window, cx)).child(render_controls(window, cx));
    } else {
        auto message = floating_message(theme, c.panel, 0.75f).id("canvas-feedback");
        // With no cards loaded there are two cases: a failed reading offers a retry, and anything
        // else counts as loading. The button shows its loading state while the cards are busy, and
        // pressing it calls `read` again.
        if (cards_->reading().is_failed()) {
            ui::button::Button retry(vorn::ElementId("retry-canvas"), util::SharedString::from_static("Retry"));
            retry.loading = cards_->busy();
            retry.on_click = cx.listener<vorn::ClickEvent>(
                [](Canvas& canvas, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Canvas>& cx) {
                    canvas.read(cx);
                });
            message = std::move(message)
                          .child(vorn::div()
                                     .role(vorn::A11yRole::Alert)
                                     .aria_label(util::SharedString::from_static("Canvas data could not be loaded."))
                                     .child(util::SharedString::from_static("Canvas data could not be loaded.")))
                          .child(std::move(retry).render(window, cx));
        } else {
            message = std::move(message).child(util::SharedString::from_static("Loading canvas…"));
        }
        stage_element = std::move(stage_element)
                            .child(vorn::div().absolute().inset(px(0)).flex().items_center().justify_center().p(rems(1.0f)).child(
                                std::move(message)));
    }

    if (auto rail_layer = render_rail(window, cx)) {
        stage_element = std::move(stage_element).child(std::move(*rail_layer));
    }

    // Added after the rail and apart from the loaded and unloaded branches, so a failed save is
    // reported over either of them until `failure_shows` turns false.
    if (saves_->failure_shows()) {
        stage_element = std::move(stage_element).child(save_failure_banner(theme, c.panel, window, cx));
    }
    // The pointer tracker: window-wide listeners of the gesture under way, for this frame.
    stage_element = std::move(stage_element).child(pointer_tracker(cx.weak_entity()));
    return vorn::into_any_element(std::move(stage_element));
}

}  // namespace workspace::canvas
