// Dispatching key events: bindings, pending multi-key input and keystroke observers.

#include "vorn/app/app.h"
#include "vorn/window_input/after_delay.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Takes each key event through a fixed order: interceptors, multi-key matching, bound actions, key
// listeners, then keystroke observers, with a stop of propagation ending the later stages.
// Keystrokes that may begin a longer binding wait in `pending_input_` together with the focus they
// were typed under. The next key extends them or gives them up, and a timeout can give them up
// too. Given-up keystrokes go through `replay_pending_input`, which tries their bindings, then the
// key listeners, then types their text.
constexpr auto pending_input_timeout = std::chrono::seconds(1);

// The name of the one modifier set in `modifiers`.
char const* modifier_key_name(Modifiers modifiers)
{
    // Expects exactly one modifier to be set: with several the first test that matches wins, and
    // with none the answer is still "function".
    if (modifiers.shift) {
        return "shift";
    }
    if (modifiers.control) {
        return "control";
    }
    if (modifiers.alt) {
        return "alt";
    }
    if (modifiers.platform) {
        return "platform";
    }
    return "function";
}

}  // namespace

void WindowInput::dispatch_key_event(EventRef event, App& app)
{
    if (base_->invalidator().is_dirty() && hooks_.draw) {
        hooks_.draw(app);  // keys reach the elements of an up-to-date frame
    }
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    DispatchNodeId const target = focus_target(focus_);
    DispatchPath const path = target < tree.len() ? tree.dispatch_path(target) : DispatchPath{};

    std::optional<Keystroke> keystroke;
    auto const* key_down = event.as<KeyDownEvent>();
    if (auto const* changed = event.as<ModifiersChangedEvent>()) {
        // A modifier pressed and released alone counts as a keystroke. Shift down takes the count
        // from 0 to 1 and clears the flag; shift up takes it from 1 to 0 and yields "shift". If
        // control joined in between, the count reached 2 and set the flag, so the last release
        // yields nothing.
        int const now_held = changed->modifiers.count();
        int const held_before = lone_modifier_.modifiers.count();
        if (now_held == 0 && held_before == 1 && !lone_modifier_.other_key_seen) {
            keystroke = Keystroke{{}, modifier_key_name(lone_modifier_.modifiers), std::nullopt};
        }
        if (held_before == 0 && now_held == 1) {
            lone_modifier_.other_key_seen = false;
        } else if (now_held >= 2) {
            lone_modifier_.other_key_seen = true;
        }
        // Stored after the tests above, which compare the new state with the previous one.
        lone_modifier_.modifiers = changed->modifiers;
    } else if (key_down != nullptr) {
        lone_modifier_.other_key_seen = true;
        keystroke = key_down->keystroke;
        if (keystroke->key_text && app.cursor_hiding != CursorHiding::Never) {
            platform_window_->hide_cursor_until_mouse_moves();
        }
    }
    // Key releases and modifier changes that complete no lone press skip interceptors and
    // bindings, and leave pending input untouched.
    if (!keystroke) {
        finish_dispatch_key_event(event, path, std::nullopt, true, context_stack(), app);
        return;
    }

    bool const offered_to_text = key_down != nullptr && key_down->prefers_text_input && text_input_accepts(app);
    bool const binding_eligible = !offered_to_text;

    app.propagate();
    {
        auto interceptors = app.keystroke_interceptors();
        std::vector<KeyContext> const contexts = context_stack();
        interceptors.retain(NoKey{}, [&](App::KeystrokeCallback& interceptor) {
            return interceptor(KeystrokeEvent{*keystroke, nullptr, contexts, binding_eligible}, *window_, app);
        });
    }
    if (!app.propagating()) {
        // An interceptor took the keystroke: no key listener, modifier listener or observer sees it.
        return;
    }

    // Taken out for the whole dispatch, so code called meanwhile finds nothing pending; it is put
    // back only if the sequence goes on. Keystrokes typed under another focus are dropped without
    // a replay, while those typed with no focus are kept.
    std::optional<PendingInput> taken = std::exchange(pending_input_, std::nullopt);
    if (taken && taken->focus && taken->focus != focus_) {
        taken.reset();
    }
    // Copied, because `taken` must still tell below whether a timer was running.
    TypedKeystrokes typed_so_far = taken ? taken->keystrokes : TypedKeystrokes{};
    KeyDispatchOutcome outcome = path.empty() ? KeyDispatchOutcome{} : tree.dispatch_key(std::move(typed_so_far), *keystroke, path);
    if (path.empty()) {
        // Nothing was ever drawn: no bindings can be resolved against a path.
        outcome.contexts = {};
    }

    // Earlier keystrokes that can no longer match run before the current one, keeping the typed
    // order. Their handlers may have stopped propagation, so it is switched on again for this key.
    if (!outcome.replays.empty()) {
        replay_pending_input(std::move(outcome.replays), app);
        app.propagate();
    }

    if (!outcome.pending.empty()) {
        // Once a sequence has a timer, each further key restarts it: a second key after 0.8
        // seconds gets a full second of its own. With none of these conditions met, the sequence
        // waits without a time limit.
        bool const needs_timeout = (taken && taken->timer) || outcome.prefix_has_binding ||
                                   (key_down != nullptr && keystroke->key_text && text_input_accepts(app));
        PendingInput pending{std::move(outcome.pending), focus_, std::nullopt};
        taken.reset();  // releases the old timer
        if (needs_timeout) {
            pending.timer.emplace(start_pending_input_timeout(app));
        }
        pending_input_ = std::move(pending);
        pending_input_changed(app);
        // The key counts as taken while it waits; key listeners see it only if it is replayed.
        app.stop_propagation();
        return;
    }

    // Asked again rather than reusing the earlier answer, since interceptors and replays have run
    // in between.
    bool const skip_bindings = key_down != nullptr && key_down->prefers_text_input && text_input_accepts(app);
    if (!skip_bindings) {
        // Tried in the order given. An action that nothing takes leaves propagation on, and the
        // next binding gets its turn; the first one taken ends the dispatch before any key
        // listener runs.
        for (auto const& binding : outcome.bindings) {
            dispatch_action_on_node(target, binding.action(), app);
            if (!app.propagating()) {
                dispatch_keystroke_observers(*keystroke, true, &binding.action(), outcome.contexts, app);
                pending_input_changed(app);
                return;
            }
        }
    }

    finish_dispatch_key_event(event, path, keystroke, !skip_bindings, std::move(outcome.contexts), app);
    // Told even when nothing waits now, because this key may have ended a pending sequence.
    pending_input_changed(app);
}

// The last stages for a key that no binding took. Modifier listeners run from the target outwards,
// with no capture phase, and observers hear of the keystroke only if no listener stopped it.
void WindowInput::finish_dispatch_key_event(EventRef event, DispatchPath const& path,
                                            std::optional<Keystroke> const& keystroke, bool binding_eligible,
                                            std::vector<KeyContext> contexts, App& app)
{
    dispatch_key_down_up_event(event, path, app);
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    if (app.propagating()) {
        if (auto const* changed = event.as<ModifiersChangedEvent>()) {
            for (auto it = path.rbegin(); it != path.rend() && app.propagating(); ++it) {
                auto const listeners = tree.node(*it).modifiers_changed_listeners;
                for (auto const& listener : listeners) {
                    (*listener)(*changed, *window_, app);
                    if (!app.propagating()) {
                        break;
                    }
                }
            }
        }
    }
    if (app.propagating() && keystroke) {
        dispatch_keystroke_observers(*keystroke, binding_eligible, nullptr, contexts, app);
    }
}

void WindowInput::dispatch_key_down_up_event(EventRef event, DispatchPath const& path, App& app)
{
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    auto walk = [&](DispatchNodeId id, DispatchPhase phase) {
        // The copy keeps the loop valid if a listener changes the node's list. Unlike a bubble
        // listener for actions, a key listener must stop propagation itself to claim the event.
        auto const listeners = tree.node(id).key_listeners;
        for (auto const& listener : listeners) {
            if (!app.propagating()) {
                return false;
            }
            (*listener)(event, phase, *window_, app);
            if (!app.propagating()) {
                return false;
            }
        }
        return true;
    };
    for (DispatchNodeId id : path) {
        if (!walk(id, DispatchPhase::Capture)) {
            return;
        }
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!walk(*it, DispatchPhase::Bubble)) {
            return;
        }
    }
}

void WindowInput::dispatch_keystroke_observers(Keystroke const& keystroke, bool binding_eligible,
                                               Action const* action, std::vector<KeyContext> const& contexts,
                                               App& app)
{
    auto observers = app.keystroke_observers();
    observers.retain(NoKey{}, [&](App::KeystrokeCallback& observer) {
        // Each observer gets its own clone of the action, or null when no binding handled the
        // keystroke.
        KeystrokeEvent event{keystroke, action ? action->boxed_clone() : nullptr, contexts, binding_eligible};
        return observer(event, *window_, app);
    });
}

void WindowInput::replay_pending_input(ReplayList replays, App& app)
{
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    DispatchNodeId const target = focus_target(focus_);
    DispatchPath const path = target < tree.len() ? tree.dispatch_path(target) : DispatchPath{};
    for (auto& replay : replays) {
        KeyDownEvent const event{replay.keystroke, false, true};
        // Each keystroke starts afresh, so one that was handled does not silence those after it.
        app.propagate();
        bool handled = false;
        for (auto const& binding : replay.bindings) {
            dispatch_action_on_node(target, binding.action(), app);
            if (!app.propagating()) {
                dispatch_keystroke_observers(replay.keystroke, true, &binding.action(), {}, app);
                handled = true;
                break;
            }
        }
        if (handled) {
            continue;
        }
        dispatch_key_down_up_event(EventRef(event), path, app);
        if (!app.propagating() || !replay.keystroke.key_text) {
            continue;
        }
        // A given-up keystroke with text is typed into the focused text element after all.
        if (auto handler = platform_window_->take_input_handler()) {
            handler->replace_text_in_range_now(std::nullopt, *replay.keystroke.key_text, *window_, app);
            // The handler was taken out of the platform window for the call; without its return,
            // later text would find no handler.
            platform_window_->set_input_handler(std::move(handler));
        }
    }
}

Task<void> WindowInput::start_pending_input_timeout(App& app)
{
    return after_delay(
        handle(), pending_input_timeout,
        [](WindowInput& input, App& app) {
            // Clearing the member first means the replay below cannot find the same keystrokes
            // pending again.
            std::optional<PendingInput> pending = std::exchange(input.pending_input_, std::nullopt);
            if (!pending) {
                return;
            }
            if (pending->timer) {
                pending->timer->detach();  // this very task: let it finish
            }
            if (pending->focus != input.focus_) {
                return;  // typed in an element that no longer has focus
            }
            DispatchTree const& tree = input.rendered_frame_->dispatch_tree;
            DispatchNodeId const target = input.focus_target(input.focus_);
            DispatchPath const path = target < tree.len() ? tree.dispatch_path(target) : DispatchPath{};
            ReplayList replays;
            // Without a path there are no bindings to look up, so each keystroke is replayed bare
            // and can still be typed as text.
            if (path.empty()) {
                for (auto const& keystroke : pending->keystrokes) {
                    replays.push_back(Replay{keystroke, {}});
                }
            } else {
                replays = tree.flush_dispatch(std::move(pending->keystrokes), path);
            }
            input.pending_input_changed(app);
            input.replay_pending_input(std::move(replays), app);
        },
        app);
}

void WindowInput::pending_input_changed(App& app)
{
    auto observers = pending_input_observers_;
    observers.retain(NoKey{}, [&](Callback<bool(Window&, App&)>& observer) { return observer(*window_, app); });
}

// Notifies from a deferred call that finds the window by id, so a window closed by then is
// skipped.
void WindowInput::defer_pending_input_changed(App& app)
{
    AnyWindowHandle const window = handle();
    app.defer([window](App& app) {
        app.update_window_erased(window.window_id(), [](WindowBase* base, App& app) {
            if (base != nullptr && base->input() != nullptr) {
                base->input()->pending_input_changed(app);
            }
        });
    });
}

Subscription WindowInput::observe_pending_input(Callback<bool(Window&, App&)> observer)
{
    return pending_input_observers_.insert_active(NoKey{}, std::move(observer));
}

// Drops the keystrokes without replaying them, and notifies observers only if something was
// pending.
void WindowInput::clear_pending_keystrokes(App& app)
{
    if (std::exchange(pending_input_, std::nullopt)) {
        defer_pending_input_changed(app);
    }
}

// Keystrokes typed under another focus do not count, though they stay stored until the next
// keystroke or the timeout.
bool WindowInput::has_pending_keystrokes_for_focus() const
{
    return pending_input_ && !pending_input_->keystrokes.empty() && pending_input_->focus == focus_;
}

// False when no text element has registered a handler. The handler is out of the platform window
// while it is asked, and goes back before the answer is returned.
bool WindowInput::text_input_accepts(App& app)
{
    auto handler = platform_window_->take_input_handler();
    if (!handler) {
        return false;
    }
    bool const accepts = handler->accepts_text_input(*window_, app);
    platform_window_->set_input_handler(std::move(handler));
    return accepts;
}

}  // namespace vorn
