// Registering an element's mouse, click, hover, drag, tooltip and keyboard listeners as it paints.

#include <cmath>

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/elements/div_hit_test.h"
#include "vorn/elements/div_interactivity.h"
#include "vorn/elements/group_hover.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// A press that moves further than this before its release starts a drag instead of a click.
constexpr double drag_threshold = 2.0;

// Returns the cell itself, creating it value-initialised (a bool starts false) when the element
// has none yet. Callers copy the pointer into their listeners, so listeners of successive frames
// work on the same value.
template <typename T>
std::shared_ptr<T>& ensure(std::shared_ptr<T>& cell)
{
    if (!cell) {
        cell = std::make_shared<T>();
    }
    return cell;
}

// Notifies the view that was being painted when the listener was registered.
struct NotifyView {
    // Empty when no view was being painted; notifying then does nothing.
    std::optional<EntityId> view;
    void operator()(App& app) const
    {
        if (view) {
            app.notify(*view);
        }
    }
};

// Moves each listener into the window together with its own copy of the hitbox. No phase or hover
// test happens here: the listener gets the phase and the hitbox and decides for itself. The vector
// holds only moved-from callbacks afterwards, hence the clear.
template <typename E>
void register_with_hitbox(std::vector<HitboxListener<E>>& listeners, Hitbox const& hitbox, WindowInput& input)
{
    for (HitboxListener<E>& listener : listeners) {
        input.on_mouse_event<E>([listener = std::move(listener), hitbox](E const& event, DispatchPhase phase,
                                                                         Window& window, App& app) {
            listener(event, phase, hitbox, window, app);
        });
    }
    listeners.clear();
}

// Enter with shift held is not a click key, nor is any other modified press.
bool is_click_key(Keystroke const& keystroke)
{
    return (keystroke.key == "enter" || keystroke.key == "space") && !keystroke.modifiers.any();
}

void call_all(std::vector<ClickListener> const& listeners, ClickEvent const& event, Window& window, App& app)
{
    for (ClickListener const& listener : listeners) {
        (*listener)(event, window, app);
    }
}

}  // namespace

// Hands the mouse side of the element over to the window's input for the coming frame. Most
// listeners are moved out, so a second call would find them gone. What has to be remembered
// between events lives in the shared cells of `state`, which the registered closures hold as well;
// `state` may be null, and then the parts that depend on it are left out.
void Interactivity::paint_mouse_listeners(Hitbox const& hitbox, InteractiveElementState* state, Window& window, App& app)
{
    WindowInput* input_ptr = window.input();
    if (!input_ptr) {
        return;
    }
    WindowInput& input = *input_ptr;
    NotifyView const notify{window.current_view()};

    if (tracked_focus_handle) {
        input.on_mouse_event<MouseDownEvent>([handle = *tracked_focus_handle, hitbox](MouseDownEvent const&, DispatchPhase phase,
                                                                                     Window& window, App& app) {
            WindowInput& input = *window.input();
            // Focus is taken in the bubble phase, and not if an earlier handler has already
            // prevented the default.
            if (phase != DispatchPhase::Bubble || !is_hovered(hitbox.id, window) || input.default_prevented()) {
                return;
            }
            input.focus(handle, app);
            // Enclosing elements that track focus must not take it from this one.
            input.prevent_default();
        });
    }

    register_with_hitbox(mouse_down_listeners, hitbox, input);
    register_with_hitbox(mouse_up_listeners, hitbox, input);
    register_with_hitbox(mouse_pressure_listeners, hitbox, input);
    register_with_hitbox(mouse_move_listeners, hitbox, input);
    register_with_hitbox(mouse_exit_listeners, hitbox, input);
    register_with_hitbox(file_drop_listeners, hitbox, input);
    register_with_hitbox(scroll_wheel_listeners, hitbox, input);
    register_with_hitbox(pinch_listeners, hitbox, input);

    if (hover_style || base_style.mouse_cursor || (app.active_drag && !drag_over_styles.empty())) {
        std::shared_ptr<ElementHoverState> hover_state =
            hover_style && state ? ensure(state->hover_state) : std::shared_ptr<ElementHoverState>();
        input.on_mouse_event<MouseMoveEvent>([hover_state, hitbox, notify](MouseMoveEvent const&, DispatchPhase phase,
                                                                            Window& window, App& app) {
            if (phase != DispatchPhase::Capture || !hover_state) {
                return;
            }
            bool const hovered = is_hovered(hitbox.id, window);
            // The cell turns moves into crossings: a pointer wandering about inside the element
            // notifies nobody, and the view is notified once on entering and once on leaving.
            // Layout and prepaint have no hitbox and judge hover from this cell.
            if (hovered != hover_state->element) {
                hover_state->element = hovered;
                notify(app);
            }
        });
    }

    if (group_hover_style) {
        // The name is resolved to a hitbox now and the closure keeps the id, so a group that is
        // not registered at this point gets no listener.
        if (std::optional<HitboxId> group_hitbox = GroupHitboxes::get(group_hover_style->group, app)) {
            std::shared_ptr<ElementHoverState> hover_state = state ? ensure(state->hover_state) : nullptr;
            input.on_mouse_event<MouseMoveEvent>([hover_state, group = *group_hitbox, notify](
                                                     MouseMoveEvent const&, DispatchPhase phase, Window& window, App& app) {
                if (phase != DispatchPhase::Capture || !hover_state) {
                    return;
                }
                bool const hovered = is_hovered(group, window);
                // Uses the same cell as the element's own hover but the other flag, so the two are
                // tracked independently.
                if (hovered != hover_state->group) {
                    hover_state->group = hovered;
                    notify(app);
                }
            });
        }
    }

    if (!drop_listeners.empty()) {
        auto gate = std::make_shared<std::optional<CanDrop>>(std::move(can_drop));
        // Moving from an optional leaves it engaged with a moved-from value, so it has to be reset
        // to read as empty.
        can_drop.reset();
        input.on_mouse_event<MouseUpEvent>([listeners = std::move(drop_listeners), gate, hitbox](
                                               MouseUpEvent const&, DispatchPhase phase, Window& window, App& app) {
            if (phase != DispatchPhase::Bubble || !app.active_drag || !is_hovered(hitbox.id, window)) {
                return;
            }
            // Listeners are chosen by the exact type id of the dragged value, which is what makes
            // handing them a bare `void const*` workable.
            TypeId const type = app.active_drag->value_type;
            for (auto const& [listener_type, listener] : listeners) {
                if (listener_type != type) {
                    continue;
                }
                if (!app.active_drag) {
                    util::fatal("checked for type drag state type above");
                }
                // The drag is taken out of the app before the gate is asked, so gate and listener
                // both run with no drag active, and a refused drop ends the drag too. Only an
                // accepted one stops the event from going further.
                AnyDrag drag = std::move(*app.active_drag);
                app.active_drag.reset();
                if (!*gate || (**gate)(drag.value.get(), window, app)) {
                    listener(drag.value.get(), window, app);
                    window.refresh();
                    app.stop_propagation();
                }
            }
        });
        drop_listeners.clear();
    }

    // Clicks, hover reports and tooltips each compare one event with an earlier one, so they need
    // the kept state and are registered only when there is some.
    if (state && (!click_listeners.empty() || !aux_click_listeners.empty() || drag_listener)) {
        paint_click_listeners(hitbox, *state, window, app);
    }
    if (state && hover_listener) {
        paint_hover_listener(hitbox, *state, window, app);
    }
    if (state && tooltip_builder) {
        paint_tooltip(hitbox, *state, window);
    }

    if (state) {
        std::shared_ptr<ElementClickedState> clicked = ensure(state->clicked_state);
        input.on_mouse_event<MouseUpEvent>([clicked](MouseUpEvent const&, DispatchPhase phase, Window& window, App&) {
            // There is no hover test: a release anywhere ends the pressed look. It happens in the
            // capture phase, so listeners in the bubble phase already find the element unpressed.
            if (phase == DispatchPhase::Capture && clicked->is_clicked()) {
                *clicked = {};
                window.refresh();
            }
        });

        // Resolved once at paint; without an active style for a group, or without such a group,
        // only the element's own hitbox counts below.
        std::optional<HitboxId> group_hitbox =
            group_active_style ? GroupHitboxes::get(group_active_style->group, app) : std::nullopt;
        input.on_mouse_event<MouseDownEvent>([clicked, group_hitbox, hitbox](MouseDownEvent const&, DispatchPhase phase,
                                                                             Window& window, App&) {
            if (phase != DispatchPhase::Bubble || window.input()->default_prevented()) {
                return;
            }
            // A press elsewhere in the group gives {group = true, element = false}, which still
            // counts as clicked, while the separate flags let the group's style apply without the
            // element's own.
            bool const element = is_hovered(hitbox.id, window);
            bool const group = group_hitbox && is_hovered(*group_hitbox, window);
            if (!element && !group) {
                return;
            }
            *clicked = {group, element};
            window.refresh();
        });
    }
}

// Turns presses and releases into clicks, and presses and moves into drags. A press is recorded in
// `pending`; a move beyond the threshold takes it for a drag, and otherwise the release takes it
// for a click, so one press never ends as both. The window must have input, which the caller has
// checked.
void Interactivity::paint_click_listeners(Hitbox const& hitbox, InteractiveElementState& state, Window& window, App&)
{
    WindowInput& input = *window.input();
    std::shared_ptr<std::optional<MouseDownEvent>> pending = ensure(state.pending_mouse_down);
    std::shared_ptr<KeyboardClick> keyboard = ensure(state.keyboard_click);
    std::shared_ptr<ElementClickedState> clicked = ensure(state.clicked_state);
    // Shared because the key release and the mouse release both call these listeners.
    auto clicks = std::make_shared<std::vector<ClickListener>>(std::move(click_listeners));
    auto aux_clicks = std::make_shared<std::vector<ClickListener>>(std::move(aux_click_listeners));
    click_listeners.clear();
    aux_click_listeners.clear();
    // Without auxiliary listeners only left presses are recorded. With them, any button is, and
    // the release sorts them out by button.
    bool const records_any_button = !aux_clicks->empty();

    input.on_mouse_event<MouseDownEvent>([pending, hitbox, records_any_button](MouseDownEvent const& event, DispatchPhase phase,
                                                                               Window& window, App&) {
        if (phase == DispatchPhase::Bubble && is_hovered(hitbox.id, window) &&
            (event.button == MouseButton::left() || records_any_button)) {
            *pending = event;
            window.refresh();
        }
    });

    if (drag_listener) {
        auto drag = std::make_shared<std::optional<DragListener>>(std::move(drag_listener));
        // The moved-from optional would still read as set, so it is emptied by hand.
        drag_listener.reset();
        std::optional<CursorStyle> const cursor = base_style.mouse_cursor;
        input.on_mouse_event<MouseMoveEvent>([pending, drag, clicked, hitbox, cursor](
                                                 MouseMoveEvent const& event, DispatchPhase phase, Window& window, App& app) {
            // A drag needs a recorded press on this element, no other drag under way and a
            // listener not yet used. Emptying the shared `drag` below means one registration
            // starts at most one drag.
            if (phase != DispatchPhase::Bubble || !*pending || app.active_drag || !*drag) {
                return;
            }
            double const dx = double(event.position.x.value) - double((*pending)->position.x.value);
            double const dy = double(event.position.y.value) - double((*pending)->position.y.value);
            // Straight-line distance from the press: a move by (1, 1) is about 1.41 and stays a
            // click, one by (2, 1) is about 2.24 and starts a drag. Exactly 2 still stays a click.
            if (std::sqrt(dx * dx + dy * dy) <= drag_threshold) {
                return;
            }
            DragListener listener = std::move(**drag);
            drag->reset();
            if ((*pending)->button != MouseButton::left()) {
                return;
            }
            *clicked = {};
            // The pointer's place inside the element: with the pointer at x = 130 and the element
            // starting at x = 100, the offset is 30.
            Point<Pixels> const offset = event.position - hitbox.bounds.origin;
            // The preview has to be built before the next statement, which moves the value out of
            // `listener`.
            auto preview = std::make_shared<AnyView const>(listener.build_preview(listener.value, offset, window, app));
            app.active_drag = AnyDrag{std::move(listener.value), listener.value_type, offset, std::move(preview),
                                      std::move(listener.payload_builder), cursor};
            // With the press forgotten, the release that ends the drag finds nothing pending and
            // makes no click.
            pending->reset();
            window.refresh();
            app.stop_propagation();
        });
    }

    // Focus is judged at paint, so an element that was not focused then has no keyboard clicks
    // until it is painted again with focus.
    if (tracked_focus_handle && window.focused() == tracked_focus_handle->id()) {
        input.on_key_event<KeyDownEvent>([keyboard](KeyDownEvent const& event, DispatchPhase phase, Window& window, App&) {
            WindowInput& input = *window.input();
            // Every key press that gets here overwrites the cell, so a different key disarms it:
            // enter down, then A down, then enter up makes no click.
            if (phase == DispatchPhase::Bubble && !input.default_prevented()) {
                *keyboard = {is_click_key(event.keystroke), input.focus_generation()};
            }
        });
        input.on_key_event<KeyUpEvent>([keyboard, clicks, hitbox](KeyUpEvent const& event, DispatchPhase phase,
                                                                   Window& window, App& app) {
            WindowInput& input = *window.input();
            if (phase != DispatchPhase::Bubble || input.default_prevented()) {
                return;
            }
            // Any release disarms, whether or not it clicks. The generations must match as well:
            // armed in generation 4 and released in generation 5, focus has changed in between and
            // the release is ignored.
            KeyboardClick const armed = std::exchange(*keyboard, {});
            if (is_click_key(event.keystroke) && armed.armed && armed.focus_generation == input.focus_generation()) {
                call_all(*clicks, ClickEvent{KeyboardClickEvent{event.keystroke.key, hitbox.bounds}}, window, app);
            }
        });
    }

    // The press moves from the element state into this pair of listeners for the length of one
    // release: the capture phase decides whether the release is over the element, the bubble
    // phase clicks.
    auto held = std::make_shared<std::optional<MouseDownEvent>>();
    input.on_mouse_event<MouseUpEvent>([pending, held, hitbox](MouseUpEvent const&, DispatchPhase phase, Window& window, App&) {
        if (phase != DispatchPhase::Capture || !*pending) {
            return;
        }
        // A release off the element leaves `held` empty and drops the press, so dragging away from
        // a button before letting go cancels the click.
        if (is_hovered(hitbox.id, window)) {
            *held = std::move(*pending);
        }
        pending->reset();
        window.refresh();
    });
    input.on_mouse_event<MouseUpEvent>([held, clicks, aux_clicks](MouseUpEvent const& event, DispatchPhase phase,
                                                                   Window& window, App& app) {
        if (phase != DispatchPhase::Bubble || !*held) {
            return;
        }
        MouseDownEvent const down = std::move(**held);
        // Emptied before the listeners run, so the press is spent whatever they do.
        held->reset();
        ClickEvent const click{MouseClickEvent{down, event}};
        // The button of the press decides, not that of the release: left goes to the click
        // listeners, all others to the auxiliary ones.
        call_all(down.button == MouseButton::left() ? *clicks : *aux_clicks, click, window, app);
    });
}

// Reports hover as changes only. `reported` keeps the last value told to the listener across
// frames, and the paint, move and exit paths below all compare with it, so the listener does not
// hear the same value twice from a move or an exit.
void Interactivity::paint_hover_listener(Hitbox const& hitbox, InteractiveElementState& state, Window& window, App& app)
{
    WindowInput& input = *window.input();
    std::shared_ptr<bool> reported = ensure(state.hover_listener_state);
    std::shared_ptr<std::optional<MouseDownEvent>> pending = ensure(state.pending_mouse_down);
    auto listener = std::make_shared<Callback<void(bool, Window&, App&)>>(std::move(*hover_listener));
    hover_listener.reset();
    auto hovered_now = [pending, hitbox, after_keys = hover_after_keys](Window& window, App& app) {
        // Tested before the capture: during a recorded press or an active drag the element counts
        // as not hovered, even if it holds the pointer.
        if (*pending || app.active_drag) {
            return false;
        }
        if (is_captured(hitbox.id, window)) {
            return true;
        }
        bool const under = is_under_pointer(hitbox.id, window);
        // After a key press the element normally stops counting as hovered although the pointer
        // still rests on it; `hover_after_keys` keeps it hovered.
        return after_keys ? under : input_modality(window) != InputModality::Keyboard && under;
    };

    // Checked at paint too, because an element can appear or move under a resting pointer without
    // any mouse move.
    if (bool const now = hovered_now(window, app); now != *reported) {
        // Told after the frame, so that the listener may change what is drawn.
        app.defer([handle = window.handle(), reported, listener, now](App& app) {
            (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
                *reported = now;
                (*listener)(now, window, app);
            });
        });
    }
    input.on_mouse_event<MouseMoveEvent>([reported, listener, hovered_now](MouseMoveEvent const&, DispatchPhase phase,
                                                                            Window& window, App& app) {
        if (phase != DispatchPhase::Bubble) {
            return;
        }
        if (bool const now = hovered_now(window, app); now != *reported) {
            *reported = now;
            (*listener)(now, window, app);
        }
    });
    input.on_mouse_event<MouseExitEvent>([reported, listener](MouseExitEvent const&, DispatchPhase phase, Window& window,
                                                              App& app) {
        // The pointer has left the window, so false is reported without a hit test, and only if
        // true was the last report.
        if (phase == DispatchPhase::Bubble && *reported) {
            *reported = false;
            (*listener)(false, window, app);
        }
    });
}

// Gives the tooltip code three callbacks: one builds the view, the other two say whether the
// pointer still justifies showing it. Both tests fail while a press is pending, so pressing the
// element counts against its tooltip.
void Interactivity::paint_tooltip(Hitbox const& hitbox, InteractiveElementState& state, Window& window)
{
    std::shared_ptr<std::optional<MouseDownEvent>> pending = ensure(state.pending_mouse_down);
    TooltipBuilder builder = std::move(*tooltip_builder);
    tooltip_builder.reset();
    TooltipCallbacks callbacks{
        std::make_shared<Callback<std::optional<std::pair<AnyView, bool>>(Window&, App&)>>(
            [builder](Window& window, App& app) -> std::optional<std::pair<AnyView, bool>> {
                return std::pair{(*builder.build)(window, app), builder.hoverable};
            }),
        std::make_shared<Callback<bool(Window&)>>(
            [pending, hitbox](Window& window) { return !*pending && is_hovered(hitbox.id, window); }),
        std::make_shared<Callback<bool(Window&)>>([pending, hitbox](Window& window) {
            // Looser than the test above in that it asks for the bounds alone, so a hitbox
            // covering the element does not fail it; stricter in that the keyboard modality does.
            return !*pending && input_modality(window) != InputModality::Keyboard &&
                   hitbox.bounds.contains(mouse_position(window));
        }),
    };
    register_tooltip_mouse_handlers(ensure(state.active_tooltip), tooltip_id, callbacks, ensure(state.long_press_tooltip),
                                    tooltip_delay.value_or(default_tooltip_delay), window);
}

// Registers what follows focus rather than the pointer, so no hitbox is involved. Key and modifier
// listeners go to the window's input, while the key context and the actions go into the dispatch
// tree of the next frame.
void Interactivity::paint_keyboard_listeners(Window& window)
{
    DispatchTree& tree = window.next_frame_dispatch();
    if (key_context) {
        tree.set_key_context(*key_context);
    }
    WindowInput* input = window.input();
    if (input) {
        for (ElementKeyListener<KeyDownEvent>& listener : key_down_listeners) {
            input->on_key_event<KeyDownEvent>(std::move(listener));
        }
        for (ElementKeyListener<KeyUpEvent>& listener : key_up_listeners) {
            input->on_key_event<KeyUpEvent>(std::move(listener));
        }
        for (auto& listener : modifiers_changed_listeners) {
            input->on_modifiers_changed(std::move(listener));
        }
        // Actions are keyed by type id, so each listener is filed under the one action type it was
        // added for.
        for (auto& [type, listener] : action_listeners) {
            tree.on_action(type, std::make_shared<Callback<void(Action const&, DispatchPhase, Window&, App&)> const>(
                                     std::move(listener)));
        }
    }
    // The loops leave moved-from callbacks behind. The lists are emptied without input as well,
    // which drops their listeners.
    key_down_listeners.clear();
    key_up_listeners.clear();
    modifiers_changed_listeners.clear();
    action_listeners.clear();
}

// Keeps a group hover style up to date without a state cell, by comparing with the hover found at
// paint.
void Interactivity::paint_hover_group_handler(Window& window, App& app)
{
    if (!group_hover_style || !window.input()) {
        return;
    }
    std::optional<HitboxId> group = GroupHitboxes::get(group_hover_style->group, app);
    if (!group) {
        return;
    }
    // Fixed for the life of this listener: once the pointer crosses the group's edge, each move on
    // that side notifies, until the next paint registers a listener with the new value.
    bool const was_hovered = is_hovered(*group, window);
    window.input()->on_mouse_event<MouseMoveEvent>([group = *group, was_hovered, notify = NotifyView{window.current_view()}](
                                                       MouseMoveEvent const&, DispatchPhase phase, Window& window, App& app) {
        if (phase == DispatchPhase::Capture && is_hovered(group, window) != was_hovered) {
            notify(app);
        }
    });
}

// Lets the wheel move the shared offset. The closure copies the overflow, the axis rules and the
// line height as they are at paint, but shares `scroll_offset` and the axis state, so what it
// writes is there for the next frame.
void Interactivity::paint_scroll_listener(Hitbox const& hitbox, Style const& style, Window& window)
{
    if (!scroll_offset || !window.input()) {
        return;
    }
    window.input()->on_mouse_event<ScrollWheelEvent>(
        [hitbox, offset = scroll_offset, axis = scroll_axis_state, overflow = style.overflow,
         locked = style.restrict_scroll_to_axis, both = style.allow_concurrent_scroll, line_height = window.line_height(),
         notify = NotifyView{window.current_view()}](ScrollWheelEvent const& event, DispatchPhase phase, Window& window,
                                                     App& app) {
            // Asks for a hit at any depth rather than for hover, so the wheel still scrolls with a
            // hover-blocking hitbox in front.
            if (phase != DispatchPhase::Bubble || !is_hit_anywhere(hitbox.id, window)) {
                return;
            }
            Point<Pixels> delta = event.delta.to_pixels(line_height);
            // Only pixel deltas pass through the axis filter, which also needs the touch phase and
            // the time of the event; line deltas go on as converted by the line height.
            if (event.delta.unit == ScrollDelta::Unit::Pixels && locked && axis) {
                axis->filter(delta, event.touch_phase, app.background_executor().now());
            }
            Point<Pixels> const movement = wheel_movement(delta, overflow, locked, both);
            Point<Pixels> const before = *offset;
            // Not clamped here: the next prepaint clamps against the content's size.
            *offset = before + movement;
            // An offset of y = -20 with a movement of -15 becomes -35 and notifies the view; a
            // movement of zero leaves it as it was and causes no redraw.
            if (!(*offset == before)) {
                notify(app);
            }
        });
}

}  // namespace vorn
