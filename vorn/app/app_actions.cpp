#include "vorn/app/app.h"

#include "vorn/input/action.h"
#include "vorn/input/dispatch_phase.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/platform.h"

// Actions sent to the active window or the global listeners, key bindings and keystroke
// watchers, and focus handles.

namespace vorn {

bool App::in_bubble_phase(DispatchPhase phase) { return phase == DispatchPhase::Bubble; }

void App::dispatch_action(Action const& action, std::source_location location)
{
    if (auto active = platform_->active_window()) {
        bool found = false;
        update_window_erased(active->window_id(), [&](WindowBase* window, App& app) {
            if (window != nullptr) {
                found = true;
                window->dispatch_action(action.boxed_clone(), app);
            }
        });
        if (!found) {
            log_window_not_found(location);
        }
        return;
    }

    propagating_ = true;
    run_global_action_listeners(action, DispatchPhase::Capture, false);
    if (!propagating_) {
        return;
    }
    run_global_action_listeners(action, DispatchPhase::Bubble, false);
}

void App::run_global_action_listeners(Action const& action, DispatchPhase phase, bool handled_unless_propagated)
{
    TypeId const type = action.type_id();
    auto it = app_action_listeners_.find(type);
    if (it == app_action_listeners_.end()) {
        return;
    }
    auto listeners = std::move(it->second);
    app_action_listeners_.erase(it);
    auto call = [&](ActionListener& listener) {
        if (handled_unless_propagated) {
            propagating_ = false;
        }
        listener(action, phase, *this);
        return propagating_;
    };
    if (phase == DispatchPhase::Capture) {
        for (auto& listener : listeners) {
            if (!call(listener)) {
                break;
            }
        }
    } else {
        for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
            if (!call(*listener)) {
                break;
            }
        }
    }
    // Listeners registered during the walk go after the existing ones.
    auto& stored = app_action_listeners_[type];
    for (auto& added : stored) {
        listeners.push_back(std::move(added));
    }
    stored = std::move(listeners);
}

bool App::is_action_available(Action const& action)
{
    if (auto active = platform_->active_window()) {
        bool available = false;
        update_window_erased(active->window_id(), [&](WindowBase* window, App& app) {
            if (window != nullptr) {
                available = window->is_action_available(action, app);
            }
        });
        if (available) {
            return true;
        }
    }
    return app_action_listeners_.contains(action.type_id());
}

void App::clear_pending_keystrokes()
{
    ++pending_update_depth_;
    for (auto const& handle : windows()) {
        update_window_erased(handle.window_id(), [](WindowBase* window, App& app) {
            if (window != nullptr) {
                window->clear_pending_keystrokes(app);
            }
        });
    }
    finish_update();
}

void App::bind_keys(std::vector<KeyBinding> bindings)
{
    keymap_->add_bindings(std::move(bindings));
    refresh_windows();
}

Subscription App::intercept_keystrokes(KeystrokeCallback interceptor)
{
    return keystroke_interceptors_.insert_active(NoKey{}, std::move(interceptor));
}

Subscription App::observe_keystrokes(KeystrokeCallback observer)
{
    return keystroke_observers_.insert_active(NoKey{}, std::move(observer));
}

FocusHandle App::focus_handle() { return FocusHandle(focus_map_->insert(), focus_map_); }

}  // namespace vorn
