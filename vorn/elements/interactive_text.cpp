// Text with clickable and hoverable byte ranges and a tooltip.

#include "vorn/elements/interactive_text.h"

#include <algorithm>

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// The byte under `point`, when the point is over the text.
std::optional<std::size_t> index_at(TextLayout const& layout, Point<Pixels> point)
{
    IndexForPosition const found = layout.index_for_position(point);
    return found.hit ? std::optional(found.index) : std::nullopt;
}

// The end is exclusive: 3 to 7 holds bytes 3 through 6, so ranges that touch share no byte and an
// empty range holds none.
bool holds(TextRange const& range, std::size_t index) { return range.start <= index && index < range.end; }

// For prepaint and paint, which cannot register anything without input. The two helpers below run
// inside callbacks and instead answer "not hovered" or a default point when the window has no
// input.
WindowInput& input_of(Window& window)
{
    WindowInput* input = window.input();
    if (!input) {
        util::fatal("interactive text needs a window that takes input");
    }
    return *input;
}

bool hovered(HitboxId id, Window& window)
{
    WindowInput* input = window.input();
    return input && input->is_hovered(id);
}

Point<Pixels> pointer_position(Window& window)
{
    WindowInput* input = window.input();
    return input ? input->mouse_position() : Point<Pixels>{};
}

}  // namespace

InteractiveText::InteractiveText(ElementId id, StyledText text)
    : element_id_(std::move(id)), text_(std::move(text))
{
}

InteractiveText InteractiveText::on_click(std::vector<TextRange> ranges, ClickListener listener) &&
{
    clickable_ranges_ = std::move(ranges);
    // Wraps the caller's listener so that it gets a range's position in the list instead of byte
    // indices. The ranges come in as an argument because paint moves them into the mouse-up
    // handler along with this wrapper.
    click_listener_.emplace([listener = std::move(listener)](std::vector<TextRange> const& ranges,
                                                             InteractiveTextClickEvent event, Window& window, App& app) {
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // Press and release must fall in the same range. With ranges 0 to 5 and 5 to 9, a
            // press at 6 and release at 8 reports 1, while a press at 3 and release at 6 reports
            // nothing. Overlapping ranges that hold both bytes are each reported.
            if (holds(ranges[i], event.mouse_down_index) && holds(ranges[i], event.mouse_up_index)) {
                listener(i, window, app);
            }
        }
    });
    return std::move(*this);
}

InteractiveText InteractiveText::on_hover(HoverListener listener) &&
{
    hover_listener_.emplace(std::move(listener));
    return std::move(*this);
}

InteractiveText InteractiveText::tooltip(TooltipBuilder builder) &&
{
    tooltip_builder_ = std::move(builder);
    return std::move(*this);
}

void InteractiveText::write_a11y_info(A11yNode& node) const { node.value = text_.text(); }

std::pair<LayoutId, InteractiveText::LayoutState> InteractiveText::request_layout(GlobalElementId const*,
                                                                                  Window& window, App& app)
{
    // The text gets no id of its own; what must last between frames is kept under this element's
    // id in prepaint and paint.
    return text_.request_layout(nullptr, window, app);
}

InteractiveText::PaintState InteractiveText::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds,
                                                      LayoutState& state, Window& window, App& app)
{
    // The id must not be null. Copying the state is enough to keep it shared, since its fields
    // point to cells that the handlers of earlier frames hold too.
    window.with_element_state<InteractiveTextState>(*id, [&](std::optional<InteractiveTextState> previous, Window& w) {
        InteractiveTextState current = previous.value_or(InteractiveTextState{});
        if (tooltip_builder_) {
            // paint_tooltip needs this id to register its handlers, so prepaint has to run before
            // paint.
            tooltip_id_ = set_tooltip_on_window(current.active_tooltip, w);
        } else {
            *current.long_press_tooltip = false;
            // Without a builder, a tooltip left over from an earlier frame is cleared here.
            current.active_tooltip->state = ActiveTooltip::None{};
        }
        return std::pair{0, std::move(current)};
    });
    StyledText::PaintState text_state = text_.prepaint(nullptr, bounds, state, window, app);
    (void)text_state;
    // This hitbox reaches paint as its PaintState, and the mouse handlers test hovering against
    // its id.
    return input_of(window).insert_hitbox(bounds, window.content_mask().bounds, HitboxBehaviour::Normal);
}

void InteractiveText::paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, PaintState& hitbox,
                            Window& window, App& app)
{
    // paint_hover_listener dereferences the current view, so its absence is caught before any
    // handler is registered.
    if (!window.current_view()) {
        util::fatal("interactive text is painted outside a view");
    }
    window.with_element_state<InteractiveTextState>(*id, [&](std::optional<InteractiveTextState> previous, Window& w) {
        InteractiveTextState current = previous.value_or(InteractiveTextState{});
        paint_click_listeners(current, hitbox, w);
        paint_hover_listener(current, hitbox, w);
        if (tooltip_builder_) {
            paint_tooltip(current, bounds, hitbox, w);
        }
        StyledText::PaintState text_state;
        text_.paint(nullptr, bounds, state, text_state, w, app);
        return std::pair{0, std::move(current)};
    });
}

// A click spans two paints. With no press pending, only a mouse-down handler is registered; it
// stores the pressed byte and refreshes the window, and the next paint then registers the mouse-up
// handler that finishes the click.
void InteractiveText::paint_click_listeners(InteractiveTextState const& state, Hitbox const& hitbox, Window& window)
{
    if (!click_listener_) {
        return;
    }
    WindowInput& input = input_of(window);
    TextLayout const layout = text_.layout();
    std::optional<std::size_t> const under_pointer = index_at(layout, input.mouse_position());
    // The cursor is chosen at paint time only, so it follows the pointer because
    // paint_hover_listener asks for a redraw whenever the byte under the pointer changes.
    if (under_pointer && std::ranges::any_of(clickable_ranges_, [&](TextRange const& r) { return holds(r, *under_pointer); })) {
        input.set_cursor_style(CursorStyle::PointingHand, hitbox.id);
    }
    RangesClickListener listener = std::move(*click_listener_);
    // Moving the value out leaves the optional engaged, so it is reset explicitly. Painting uses
    // the listener up: another paint registers no click handlers unless on_click has set it again.
    click_listener_.reset();
    HitboxId const hitbox_id = hitbox.id;
    // The handlers capture this shared cell, not a copy of its value, so a press written by one
    // frame's handler is seen by the next frame's paint.
    std::shared_ptr<std::optional<std::size_t>> const pressed = state.mouse_down_index;
    if (pressed->has_value()) {
        input.on_mouse_event<MouseUpEvent>([ranges = std::move(clickable_ranges_), listener = std::move(listener), pressed,
                                            layout, hitbox_id](MouseUpEvent const& event, DispatchPhase phase,
                                                               Window& window, App& app) {
            if (phase != DispatchPhase::Bubble || !hovered(hitbox_id, window)) {
                return;
            }
            // The press is cleared before the listener runs, and also when the release misses the
            // text, so that the refresh below brings back the mouse-down handler.
            std::optional<std::size_t> const down = std::exchange(*pressed, std::nullopt);
            if (std::optional<std::size_t> up = index_at(layout, event.position); up && down) {
                listener(ranges, InteractiveTextClickEvent{*down, *up}, window, app);
            }
            window.refresh();
        });
        return;
    }
    input.on_mouse_event<MouseDownEvent>([pressed, layout, hitbox_id](MouseDownEvent const& event, DispatchPhase phase,
                                                                      Window& window, App&) {
        if (phase != DispatchPhase::Bubble || !hovered(hitbox_id, window)) {
            return;
        }
        // A press inside the hitbox but not over the text starts no click.
        if (std::optional<std::size_t> down = index_at(layout, event.position)) {
            *pressed = down;
            window.refresh();
        }
    });
}

void InteractiveText::paint_hover_listener(InteractiveTextState const& state, Hitbox const& hitbox, Window& window)
{
    // The handler is registered even without a hover listener, because the stored index and the
    // redraw at its end are needed for the cursor as well.
    std::optional<HoverListener> listener = std::exchange(hover_listener_, std::nullopt);
    input_of(window).on_mouse_event<MouseMoveEvent>(
        [hovered_index = state.hovered_index, listener = std::move(listener), layout = text_.layout(),
         hitbox_id = hitbox.id, view = *window.current_view()](MouseMoveEvent const& event, DispatchPhase phase,
                                                               Window& window, App& app) {
            if (phase != DispatchPhase::Bubble || !hovered(hitbox_id, window)) {
                return;
            }
            std::optional<std::size_t> const index = index_at(layout, event.position);
            // Moves within one byte are dropped here: going from byte 4 to byte 5 calls the
            // listener, moving about on byte 5 does not. Leaving the text while still on the
            // hitbox reports an empty index.
            if (index == *hovered_index) {
                return;
            }
            *hovered_index = index;
            if (listener) {
                (*listener)(index, event, window, app);
            }
            app.notify(view);
        });
}

void InteractiveText::paint_tooltip(InteractiveTextState const& state, Bounds<Pixels> bounds, Hitbox const& hitbox,
                                    Window& window)
{
    TextLayout const layout = text_.layout();
    std::shared_ptr<std::optional<std::size_t>> const pressed = state.mouse_down_index;
    TooltipCallbacks callbacks;
    // The pointer is looked up again when the tooltip is built, so the builder gets the byte under
    // it at that moment. No view results when the pointer is off the text or the builder declines.
    callbacks.build = std::make_shared<Callback<std::optional<std::pair<AnyView, bool>>(Window&, App&)>>(
        [builder = tooltip_builder_, layout](Window& window, App& app) -> std::optional<std::pair<AnyView, bool>> {
            std::optional<std::size_t> const index = index_at(layout, pointer_position(window));
            if (!index) {
                return std::nullopt;
            }
            std::optional<AnyView> view = (*builder)(*index, window, app);
            if (!view) {
                return std::nullopt;
            }
            return std::pair{std::move(*view), false};
        });
    callbacks.is_hovered = std::make_shared<Callback<bool(Window&)>>(
        [layout, pressed, hitbox_id = hitbox.id](Window& window) {
            // A pending press counts as not hovered, which keeps the tooltip away during a click.
            return index_at(layout, pointer_position(window)) && hovered(hitbox_id, window) && !pressed->has_value();
        });
    // The same test for use during prepaint, with the element's bounds in place of the hitbox
    // lookup.
    callbacks.is_hovered_in_prepaint = std::make_shared<Callback<bool(Window&)>>([layout, pressed, bounds](Window& window) {
        Point<Pixels> const at = pointer_position(window);
        return index_at(layout, at) && bounds.contains(at) && !pressed->has_value();
    });
    register_tooltip_mouse_handlers(state.active_tooltip, tooltip_id_, callbacks, state.long_press_tooltip,
                                    default_tooltip_delay, window);
}

}  // namespace vorn
