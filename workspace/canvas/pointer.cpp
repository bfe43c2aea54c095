#include <algorithm>
#include <limits>

#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/state.h"

// The pointer and keys on the stage: one gesture at a time (moving cards, panning, a selecting
// rectangle), followed by window-wide listeners and ended on release, and the selection it leaves.
namespace workspace::canvas {

void Canvas::press_stage(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (event.button == vorn::MouseButton::left() && event.modifiers.control) {
        return;
    }
    auto const p = stage_point(event.position);
    if (p && event.button == vorn::MouseButton::left() && press_painted(*p, event, window, cx)) {
        return;
    }
    window.input()->focus(state_->focus, cx);
    if (!p) {
        return;
    }
    if (event.button == vorn::MouseButton::middle() || state_->space_held) {
        state_->gesture = gesture::Pan{*p, state_->camera};
    } else {
        std::vector<api::canvas::CardId> base;
        if (event.modifiers.shift) {
            base = state_->selection.ids;
        } else {
            state_->selection.clear();
        }
        state_->gesture = gesture::Marquee{std::move(base), *p, camera::world_of(state_->camera, *p), false, {}};
    }
    cx.notify();
}

bool Canvas::press_painted(camera::Point at, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const found = painted::hit(state_->painted_cards, at);
    if (!found) {
        return false;
    }
    painted::Placed const pressed = state_->painted_cards[found->index];
    switch (found->hit) {
    case painted::Hit::Badge: {
        // The badge takes the press, as its element does, and opens the card's act menu beside it.
        cx->stop_propagation();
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

void Canvas::press_card(api::canvas::CardId const& id, CardPart part, vorn::MouseDownEvent const& event, vorn::Window& window,
                        vorn::Context<Canvas>& cx)
{
    if (event.modifiers.control) {
        return;
    }
    cx->stop_propagation();
    bring_to_front(id);
    state_->selection.press(id, event.modifiers.shift);
    cx.notify();
    if (!state_->selection.contains(id)) {
        return;
    }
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
    gesture::Move move;
    move.card = id;
    for (auto const& selected : state_->selection.ids) {
        if (auto const* shown = card(selected)) {
            move.starts.push_back({shown->id, shown->position_x, shown->position_y});
        }
    }
    move.press = *p;
    move.press_world = camera::world_of(state_->camera, *p);
    move.on_body = part == CardPart::Body;
    move.shift = event.modifiers.shift;
    state_->gesture = std::move(move);
}

void Canvas::pointer_moved(vorn::Point<vorn::Pixels> position, vorn::Context<Canvas>& cx)
{
    if (!state_->gesture) {
        return;
    }
    auto const p = stage_point(position);
    if (!p) {
        return;
    }
    if (auto* pan = std::get_if<gesture::Pan>(&*state_->gesture)) {
        look({pan->from.x + (p->x - pan->press.x), pan->from.y + (p->y - pan->press.y), pan->from.zoom}, cx);
    } else if (auto* marquee = std::get_if<gesture::Marquee>(&*state_->gesture)) {
        if (!marquee->started && !gesture::past_threshold(marquee->press, *p)) {
            return;
        }
        marquee->started = true;
        marquee->current = *p;
        camera::Point const w = camera::world_of(state_->camera, *p);
        camera::Area const rect{std::min(marquee->press_world.x, w.x), std::min(marquee->press_world.y, w.y),
                                std::abs(marquee->press_world.x - w.x), std::abs(marquee->press_world.y - w.y)};
        selection::Selection chosen{marquee->base};
        if (auto const* shown = loaded()) {
            std::vector<api::canvas::CardId> touched;
            for (auto const& each : shown->cards) {
                if (camera::meets({each.position_x, each.position_y, each.width, each.height}, rect)) {
                    touched.push_back(each.id);
                }
            }
            chosen.add(touched);
        }
        state_->selection = std::move(chosen);
        cx.notify();
    } else if (auto* move = std::get_if<gesture::Move>(&*state_->gesture)) {
        if (!move->moved && !gesture::past_threshold(move->press, *p)) {
            return;
        }
        move->moved = true;
        camera::Point const w = camera::world_of(state_->camera, *p);
        move->offset = {w.x - move->press_world.x, w.y - move->press_world.y};
        cx.notify();
    }
}

void Canvas::pointer_released(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto ended = std::exchange(state_->gesture, std::nullopt);
    if (!ended) {
        return;
    }
    if (auto const* move = std::get_if<gesture::Move>(&*ended)) {
        if (move->moved) {
            std::vector<api::canvas::CardPosition> moves;
            for (auto const& start : move->starts) {
                auto const at = move->dragged(start.id);
                moves.push_back({start.id, at->x, at->y});
            }
            move_cards(moves, cx);
        } else if (!move->shift) {
            state_->selection.select(move->card);
            if (move->on_body) {
                edit(move->card, editing::Field::Body, window, cx);
            }
        }
    }
    cx.notify();
}

void Canvas::key_down(vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (event.keystroke.key == "space" && !state_->space_held && window.input()->is_focused(state_->focus)) {
        state_->space_held = true;
        cx.notify();
    }
}

void Canvas::key_up(vorn::KeyUpEvent const& event, vorn::Context<Canvas>& cx)
{
    if (event.keystroke.key == "space") {
        state_->space_held = false;
        cx.notify();
    }
}

void Canvas::clear_selection(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (state_->rail.open_panel) {
        close_rail_panel(window, cx);
        return;
    }
    if (legend_shows()) {
        dismiss_legend(cx);
    }
    state_->selection.clear();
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
    std::rotate(found, std::next(found), shown->cards.end());
}

std::optional<camera::Area> Canvas::selection_area() const
{
    auto const* move = state_->gesture ? std::get_if<gesture::Move>(&*state_->gesture) : nullptr;
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    bool any = false;
    for (auto const& id : state_->selection.ids) {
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
    if (!any) {
        return std::nullopt;
    }
    return camera::Area{left, top, right - left, bottom - top};
}

void Canvas::card_key_down(api::canvas::CardId const& id, vorn::KeyDownEvent const& event, vorn::Window& window,
                           vorn::Context<Canvas>& cx)
{
    auto const* handle = state_->card_focus.find(id);
    auto const& key = event.keystroke.key;
    if (!handle || !window.input()->is_focused(*handle) || (key != "enter" && key != "space")) {
        return;
    }
    cx->stop_propagation();
    bring_to_front(id);
    if (event.keystroke.modifiers.shift) {
        state_->selection.press(id, true);
    } else {
        state_->selection.select(id);
    }
    cx.notify();
}

}  // namespace workspace::canvas
