// The pointer and keys on the stage: one gesture at a time (moving cards, panning, a selecting
// rectangle), followed by window-wide listeners and ended on release, and the selection it leaves.

#include <algorithm>
#include <limits>

#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas {

// Turns presses, moves and releases into one gesture held by the stage. A press goes first to the
// cards the stage painted, and only if none takes it does it start a pan or a selecting rectangle;
// press_card starts a move instead. pointer_moved feeds whichever gesture is running, and
// pointer_released ends it and hands moved positions to move_cards. The key handlers arm panning
// with space and let Enter or Space select a focused card. Presses that raise a card reorder the
// loaded cards, whose last entry is drawn on top.
void Canvas::press_stage(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (event.button == vorn::MouseButton::left() && event.modifiers.control) {
        return;
    }
    auto const p = stage_point(event.position);
    // Only the left button is offered to painted cards, so a middle press pans even when it lands
    // on one.
    if (p && event.button == vorn::MouseButton::left() && press_painted(*p, event, window, cx)) {
        return;
    }
    // Done even when the press has no stage point: key_down arms space only while this handle has
    // the focus.
    window.input()->focus(links_->focus(), cx);
    if (!p) {
        return;
    }
    if (event.button == vorn::MouseButton::middle() || stage_->space_held()) {
        stage_->start(gesture::Pan{*p, viewport_->camera()});
    } else {
        // With shift the rectangle adds to the present selection. Without it the selection is
        // emptied at once, so a plain click on the bare stage deselects.
        std::vector<api::canvas::CardId> base;
        if (event.modifiers.shift) {
            base = selection_->ids();
        } else {
            selection_->clear();
        }
        stage_->start(gesture::Marquee{std::move(base), *p, camera::world_of(viewport_->camera(), *p), false, {}});
    }
    cx.notify();
}

// Returns true when a painted card took the press, which tells press_stage to start nothing of its
// own.
bool Canvas::press_painted(camera::Point at, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const found = stage_->hit(at);
    if (!found) {
        return false;
    }
    // Held by value, as the handlers below reorder cards while still using its id and parts.
    painted::Placed const pressed = stage_->painted_at(found->index);
    switch (found->hit) {
    case painted::Hit::Badge: {
        // The badge takes the press, as its element does, and opens the card's act menu beside it.
        cx->stop_propagation();
        // Painted parts are in stage pixels and the menu wants window coordinates: a badge at (40,
        // 120) on a stage whose origin is (300, 50) becomes (340, 170). The press counts as taken
        // even if no menu can be placed.
        auto const origin = stage();
        if (origin && pressed.parts.badge) {
            auto const& b = *pressed.parts.badge;
            open_act_menu(pressed.id, window, cx,
                          vorn::Bounds<vorn::Pixels>{{origin->origin.x + vorn::px(static_cast<float>(b.x)),
                                                      origin->origin.y + vorn::px(static_cast<float>(b.y))},
                                                     {vorn::px(static_cast<float>(b.width)), vorn::px(static_cast<float>(b.height))}});
        }
        return true;
    }
    case painted::Hit::Title: press_card(pressed.id, CardPart::Title, event, window, cx); return true;
    case painted::Hit::Body: press_card(pressed.id, CardPart::Body, event, window, cx); return true;
    case painted::Hit::Frame: press_card(pressed.id, CardPart::Frame, event, window, cx); return true;
    }
    return false;
}

// Raises and selects the card, then opens an editor on a double press or starts a move of the
// whole selection. Card elements and painted cards can share it, as it needs only the id and the
// part pressed.
void Canvas::press_card(api::canvas::CardId const& id, CardPart part, vorn::MouseDownEvent const& event, vorn::Window& window,
                        vorn::Context<Canvas>& cx)
{
    if (event.modifiers.control) {
        return;
    }
    cx->stop_propagation();
    bring_to_front(id);
    selection_->press(id, event.modifiers.shift);
    cx.notify();
    // A press that left the card out of the selection has nothing to drag or edit.
    if (!selection_->contains(id)) {
        return;
    }
    // A double press on the frame has no field to edit, but still ends here without starting a
    // move.
    if (event.click_count >= 2) {
        if (part != CardPart::Frame) {
            edit(id, part == CardPart::Title ? editing::Field::Title : editing::Field::Body, window, cx);
        }
        return;
    }
    auto const p = stage_point(event.position);
    if (!p) {
        return;
    }
    // The starting positions of all selected cards are recorded at the press, so the drag is
    // measured from fixed points. Selected ids with no loaded card are left out.
    gesture::Move move;
    move.card = id;
    for (auto const& selected : selection_->ids()) {
        if (auto const* shown = card(selected)) {
            move.starts.push_back({shown->id, shown->position_x, shown->position_y});
        }
    }
    move.press = *p;
    move.press_world = camera::world_of(viewport_->camera(), *p);
    move.on_body = part == CardPart::Body;
    move.shift = event.modifiers.shift;
    stage_->start(std::move(move));
}

void Canvas::pointer_moved(vorn::Point<vorn::Pixels> position, vorn::Context<Canvas>& cx)
{
    if (!stage_->gesturing()) {
        return;
    }
    auto const p = stage_point(position);
    if (!p) {
        return;
    }
    if (auto const panned = stage_->pan_to(*p)) {
        look(*panned, cx);
    } else if (stage_->marquee()) {
        auto const stretched = stage_->stretch(*p, viewport_->camera());
        // Until the stage reports a rectangle, the selection stays as the press left it.
        if (!stretched) {
            return;
        }
        camera::Area const rect = *stretched;
        // Rebuilt from the base at every move, so a card the rectangle no longer touches drops out
        // again: with base A, stretching over B gives A and B, and shrinking back gives A.
        selection::Selection chosen{stage_->marquee()->base};
        if (auto const* shown = loaded()) {
            std::vector<api::canvas::CardId> touched;
            for (auto const& each : shown->cards) {
                if (camera::meets({each.position_x, each.position_y, each.width, each.height}, rect)) {
                    touched.push_back(each.id);
                }
            }
            chosen.add(touched);
        }
        *selection_ = std::move(chosen);
        cx.notify();
    } else if (stage_->drag(*p, viewport_->camera())) {
        cx.notify();
    }
}

void Canvas::pointer_released(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto ended = stage_->release();
    if (!ended) {
        return;
    }
    // A pan or a rectangle needs nothing more here, since both took effect while the pointer
    // moved.
    if (auto const* move = std::get_if<gesture::Move>(&*ended)) {
        if (move->moved) {
            std::vector<api::canvas::CardPosition> moves;
            for (auto const& start : move->starts) {
                auto const at = move->dragged(start.id);
                moves.push_back({start.id, at->x, at->y});
            }
            // Narrowing the selection to the pressed card waits for the release, because until
            // then the press could still have become a drag of several cards. A shift press keeps
            // the selection it made.
            move_cards(moves, cx);
        } else if (!move->shift) {
            selection_->select(move->card);
            if (move->on_body) {
                edit(move->card, editing::Field::Body, window, cx);
            }
        }
    }
    cx.notify();
}

void Canvas::key_down(vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    // Repeated key-down events change nothing once space is held, and the focus test keeps a space
    // typed into a text field from arming the pan.
    if (event.keystroke.key == "space" && !stage_->space_held() && window.input()->is_focused(links_->focus())) {
        stage_->hold_space(true);
        cx.notify();
    }
}

void Canvas::key_up(vorn::KeyUpEvent const& event, vorn::Context<Canvas>& cx)
{
    // No focus test here: space must be let go even if the focus moved while it was held.
    if (event.keystroke.key == "space") {
        stage_->hold_space(false);
        cx.notify();
    }
}

// Works in steps: with a rail panel open, the first call closes only that and keeps the selection;
// the next one clears it.
void Canvas::clear_selection(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (rail_->open_panel()) {
        close_rail_panel(window, cx);
        return;
    }
    if (legend_shows()) {
        dismiss_legend(cx);
    }
    selection_->clear();
    cx.notify();
}

void Canvas::bring_to_front(api::canvas::CardId const& id)
{
    auto* shown = loaded();
    if (!shown) {
        return;
    }
    auto found = std::ranges::find(shown->cards, id, &api::canvas::Card::id);
    if (found == shown->cards.end() || std::next(found) == shown->cards.end()) {
        return;
    }
    // Moves the card to the end and keeps the order of the others: bringing B forward in A, B, C,
    // D gives A, C, D, B. Pointers into the list may afterwards name a different card.
    std::rotate(found, std::next(found), shown->cards.end());
}

// The box around the selected cards in world coordinates, using dragged positions during a move so
// that whatever is placed by it follows the drag.
std::optional<camera::Area> Canvas::selection_area() const
{
    auto const* move = stage_->move();
    // The infinities make the first card set all four edges. Cards at (0, 0) sized 100 by 50 and
    // at (200, 20) sized 100 by 100 give an area at (0, 0) of 300 by 120.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    bool any = false;
    for (auto const& id : selection_->ids()) {
        auto const* shown = card(id);
        if (!shown) {
            continue;
        }
        camera::Point at{shown->position_x, shown->position_y};
        if (move) {
            if (auto dragged = move->dragged(id)) {
                at = *dragged;
            }
        }
        any = true;
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x + shown->width);
        bottom = std::max(bottom, at.y + shown->height);
    }
    // Without this, an empty selection or one with no loaded card would return infinite edges.
    if (!any) {
        return std::nullopt;
    }
    return camera::Area{left, top, right - left, bottom - top};
}

void Canvas::card_key_down(api::canvas::CardId const& id, vorn::KeyDownEvent const& event, vorn::Window& window,
                           vorn::Context<Canvas>& cx)
{
    auto const* handle = stage_->focus().find(id);
    auto const& key = event.keystroke.key;
    // The card's own handle must have the focus; other keys pass on untouched.
    if (!handle || !window.input()->is_focused(*handle) || (key != "enter" && key != "space")) {
        return;
    }
    cx->stop_propagation();
    bring_to_front(id);
    if (event.keystroke.modifiers.shift) {
        selection_->press(id, true);
    } else {
        selection_->select(id);
    }
    cx.notify();
}

}  // namespace workspace::canvas
