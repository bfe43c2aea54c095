// The editor's pointer: presses, drags, selection by word and line, and the scrollbar.

#include <cctype>
#include <algorithm>
#include <cmath>

#include "document/text.h"
#include "document/utf16.h"
#include "editor/element.h"
#include "util/graphemes.h"
#include "editor/scrollbar.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor {

// Widens a position to the word or paragraph around it. Where there is nothing to widen to, the
// result is the empty range at the position itself, so callers can use it without a test.
document::Range Editor::granular_range(blocks::Blocks const& blocks, document::Position position,
                                       DragSelect::Granularity granularity)
{
    document::Range const none{position, position};
    auto const index = blocks.holding(position);
    if (!index || granularity == DragSelect::Granularity::Character) {
        return none;
    }
    blocks::Block const& block = blocks[*index];
    // A position exactly at the text's end is still accepted; the word search below has a case for
    // it.
    if (block.is_scene_break() || position < block.start || position > block.text_end()) {
        return none;
    }
    if (granularity == DragSelect::Granularity::Paragraph) {
        return {block.start, block.text_end()};
    }
    auto const offset = block.index_of(position);
    if (!offset) {
        return none;
    }
    std::string_view const text = block.text.view();
    std::vector<std::size_t> const bounds = util::graphemes::word_boundaries(text);
    // Writing the test as `i + 1 < size` keeps it from wrapping on an empty list, so empty text
    // falls through to the empty range.
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        bool const last = i + 2 == bounds.size();
        // Pieces are half-open, so a position between two belongs to the later one; the last piece
        // also takes the end of the text. With boundaries 0, 3, 4 and 7, offset 3 picks 3 to 4 and
        // offset 7 picks 4 to 7.
        if ((bounds[i] <= offset->value && offset->value < bounds[i + 1]) || (last && offset->value == text.size())) {
            auto const from = block.position_at(TextIndex(bounds[i]));
            auto const to = bounds[i + 1] == text.size() ? std::optional(block.text_end())
                                                         : block.position_at(TextIndex(bounds[i + 1]));
            if (from && to) {
                return {*from, *to};
            }
        }
    }
    return none;
}

}  // namespace editor

namespace editor::element {

namespace {

using Granularity = DragSelect::Granularity;

// Left and top edges count as inside, right and bottom don't, so a point on the edge shared by two
// touching rectangles is in only one of them.
bool inside(vorn::Bounds<vorn::Pixels> const& r, vorn::Point<vorn::Pixels> p)
{
    return r.left() <= p.x && p.x < r.right() && r.top() <= p.y && p.y < r.bottom();
}

// A left press on the text; false leaves it to the element's drag source.
bool left_press(Editor& e, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (auto* input = window.input()) {
        input->focus(e.focus_handle(), cx);
    }
    e.touch();
    // Drops any press held from before, so that a later release can't act on a stale point.
    e.hold_press(std::nullopt);
    // Only a plain single click can start dragging the selected text. Shift and repeated clicks go
    // on to change the selection.
    if (event.click_count == 1 && !event.modifiers.shift && !e.selection().empty()) {
        bool const in_rects = std::ranges::any_of(e.selection_rects(), [&](auto const& r) { return inside(r, event.position); });
        // The selection is left as it is for now. If no drag comes of this press, the release
        // handler collapses the selection to the held point.
        if (in_rects && !e.quoting()) {
            e.hold_press(event.position);
            return false;
        }
        // While quoting, the toolbar zone works as a drag handle too. The anchor may lie after the
        // head, hence the min and max when the text is fetched.
        if (e.quoting() && (in_rects || (e.toolbar_zone() && inside(*e.toolbar_zone(), event.position)))) {
            auto const text = document::text::text_between(e.document(), std::min(e.selection().anchor, e.selection().head),
                                                           std::max(e.selection().anchor, e.selection().head), "\n\n", "\n");
            if (!text) {
                util::log::warn("editor::selection_drag", "the dragged selection is no longer in the page: {}",
                                text.error().message());
            } else if (std::ranges::any_of(*text, [](char c) { return !std::isspace(static_cast<unsigned char>(c)); })) {
                // Reached only if the selected text has something other than whitespace; a blank
                // selection is treated as an ordinary press. The cast above is needed because
                // `std::isspace` is undefined for negative `char` values.
                e.hold_press(event.position);
                return false;
            }
        }
    }
    // Without a frame a point can't be turned into a position, but the press still counts as
    // handled.
    if (!e.frame()) {
        return true;
    }
    auto const p = e.frame()->position_for_point(e.blocks(), event.position.x.value, event.position.y.value);
    if (!p) {
        return true;
    }
    e.open_annotation_at(*p, cx);
    Granularity const g = event.click_count <= 1 ? Granularity::Character
                          : event.click_count == 2 ? Granularity::Word
                                                   : Granularity::Paragraph;
    document::Range origin;
    // Extends from the existing anchor. The drag's origin is the empty range at that anchor, so
    // later moves pivot on it.
    if (event.modifiers.shift && event.click_count <= 1) {
        origin = {e.selection().anchor, e.selection().anchor};
        e.select(e.selection().anchor, *p, cx);
        e.start_drag_select(DragSelect{origin, Granularity::Character});
        return true;
    }
    // The range first selected stays as the drag's origin, which keeps that word or paragraph
    // selected whichever way the pointer then moves.
    origin = Editor::granular_range(e.blocks(), *p, g);
    e.select(origin.from, origin.to, cx);
    e.start_drag_select(DragSelect{origin, g});
    return true;
}

void scrollbar_press(Editor& e, vorn::Point<vorn::Pixels> at, vorn::Context<Editor>& cx)
{
    if (!e.frame() || !e.frame()->scrollbar.shown) {
        return;
    }
    frame::ScrollbarGeometry const& g = e.frame()->scrollbar;
    // The grab is the distance from the thumb's top to the pointer. With the thumb at 100 and 40
    // high, a press at 110 keeps 10, so the thumb doesn't jump; a press elsewhere on the bar uses
    // 20, which centres the thumb on the pointer.
    float const grab = inside(g.thumb, at) ? at.y.value - g.thumb.top().value : g.thumb.size.height.value / 2.0f;
    e.grab_scrollbar(grab);
    e.scroll_to(scrollbar::fraction_at(g, at.y.value, grab));
    cx.notify();
}

}  // namespace

// Requires `window.input()` to be non-null. The listeners run after this call has returned, so
// they copy the hitbox ids and the editor handle and don't refer to `prepainted`.
void EditorElement::listen_to_pointer(Prepainted const& prepainted, vorn::Window& window)
{
    vorn::WindowInput& input = *window.input();
    vorn::HitboxId const text = prepainted.hitbox.id;
    std::optional<vorn::HitboxId> const bar =
        prepainted.scrollbar ? std::optional(prepainted.scrollbar->hitbox.id) : std::nullopt;
    auto editor = editor_;

    input.on_mouse_event<vorn::MouseDownEvent>([editor, text, bar](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase,
                                                                   vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble) {
            return;
        }
        vorn::WindowInput& input = *window.input();
        if (event.button == vorn::MouseButton::left()) {
            // The bar is asked before the text, so a press over both scrolls and doesn't move the
            // caret.
            if (bar && input.is_hovered(*bar)) {
                editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { scrollbar_press(e, event.position, cx); });
                app.stop_propagation();
            } else if (input.is_hovered(text)) {
                bool const handled = editor.update(
                    app, [&](Editor& e, vorn::Context<Editor>& cx) { return left_press(e, event, window, cx); });
                // An unhandled press is left to propagate, which is how the drag source gets to
                // see it.
                if (handled) {
                    app.stop_propagation();
                }
            }
        } else if (event.button == vorn::MouseButton::right() && input.is_hovered(text)) {
            editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { e.deploy_context_menu(event.position, window, cx); });
            app.stop_propagation();
        }
    });

    input.on_mouse_event<vorn::MouseMoveEvent>([editor, bar](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase,
                                                             vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble) {
            return;
        }
        editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
            bool const shown = e.frame() && e.frame()->scrollbar.shown;
            bool const hovered = shown && bar && window.input()->is_hovered(*bar);
            // Acts only on a change, so moving about within the bar doesn't ask for a repaint each
            // time.
            if (hovered != e.scrollbar_hovered()) {
                e.hover_scrollbar(hovered);
                if (hovered) {
                    cx.notify();
                } else {
                    e.keep_scrollbar(cx);
                }
            }
            if (event.pressed_button != vorn::MouseButton::left()) {
                return;
            }
            // A held scrollbar wins over text selection. Neither branch tests for hover, so a drag
            // goes on when the pointer leaves the bar or the text.
            if (e.scrollbar_grab() && shown) {
                e.scroll_to(scrollbar::fraction_at(e.frame()->scrollbar, event.position.y.value, *e.scrollbar_grab()));
                cx.notify();
                return;
            }
            if (!e.drag_select() || !e.frame()) {
                return;
            }
            auto const p = e.frame()->position_for_point(e.blocks(), event.position.x.value, event.position.y.value);
            if (!p) {
                return;
            }
            document::Range const range = Editor::granular_range(e.blocks(), *p, e.drag_select()->granularity);
            document::Range const origin = e.drag_select()->origin;
            // Moving backwards puts the anchor at the origin's end, moving forwards at its start.
            // With an origin of 4 to 7, reaching the word 0 to 3 gives anchor 7 and head 0, and
            // reaching 8 to 11 gives anchor 4 and head 11. The max keeps the whole origin selected
            // when the pointer's range ends inside it.
            Selection const next = range.from < origin.from ? Selection{origin.to, range.from}
                                                            : Selection{origin.from, std::max(range.to, origin.to)};
            if (next != e.selection()) {
                e.select(next.anchor, next.head, cx);
            }
        });
    });

    // Listens in the capture phase and without a hover test, so a release away from the text also
    // ends the drag. Propagation isn't stopped.
    input.on_mouse_event<vorn::MouseUpEvent>([editor](vorn::MouseUpEvent const& event, vorn::DispatchPhase phase,
                                                      vorn::Window&, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Capture || event.button != vorn::MouseButton::left()) {
            return;
        }
        bool const dragging = app.active_drag.has_value();
        editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
            if (e.scrollbar_grab()) {
                e.grab_scrollbar(std::nullopt);
                e.keep_scrollbar(cx);
            }
            e.end_drag_select();
            // Taken even when a drag is active, so the held press is cleared either way; only a
            // release without a drag collapses the selection.
            auto const pressed = e.take_pending_press();
            if (pressed && !dragging && e.frame()) {
                // A click inside the selection collapses it where the press was, on release.
                if (auto p = e.frame()->position_for_point(e.blocks(), pressed->x.value, pressed->y.value)) {
                    e.select(*p, *p, cx);
                }
            }
        });
    });

    input.on_mouse_event<vorn::ScrollWheelEvent>([editor, text](vorn::ScrollWheelEvent const& event, vorn::DispatchPhase phase,
                                                                vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble || !window.input()->hit_test(event.position).hits(text)) {
            return;
        }
        editor.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
            if (!e.frame() || e.frame()->placed.empty()) {
                return;
            }
            // Wheel deltas may be given in lines, so the first placed block's line height turns
            // them into pixels.
            float const line = e.frame()->placed.front().style.line_height;
            // Done before the scroll and whatever its result, so that any wheel movement over the
            // text ends the following.
            e.stop_following_draft();
            // The sign is flipped because the wheel's delta and the scroll offset run in opposite
            // directions. A repaint is asked for only when the call returns true.
            if (e.scroll_by_wheel(-event.delta.to_pixels(vorn::px(line)).y.value, window.scale_factor())) {
                cx.notify();
            }
        });
        // The returns above leave only the inner lambda, so a wheel event over the text stops here
        // even if nothing scrolled.
        app.stop_propagation();
    });
}

}  // namespace editor::element
