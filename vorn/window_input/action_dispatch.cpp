// Dispatching actions along the focused path of the dispatch tree.

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// Carries an action to the listeners along the focused path of the frame on screen.
// `dispatch_action` notes the focus at once but defers the walk, looking the window up again by
// its id; key dispatch enters `dispatch_action_on_node` directly. The walk runs the global capture
// listeners, the path's capture and bubble phases, then the global bubble listeners. Its result
// stays in the application's propagation flag, which callers read afterwards: stopped means that
// something took the action.
void WindowInput::dispatch_action(std::unique_ptr<Action> action, App& app)
{
    std::optional<FocusId> const noted = alive_focus(app);
    AnyWindowHandle const window = handle();
    std::shared_ptr<Action const> const shared(std::move(action));
    app.defer([window, noted, shared](App& app) {
        bool found = false;
        app.update_window_erased(window.window_id(), [&](WindowBase* base, App& app) {
            if (base == nullptr || base->input() == nullptr) {
                return;
            }
            // Stays false when the window is gone or has no input; the action is then dropped and
            // logged.
            found = true;
            WindowInput& input = *base->input();
            input.dispatch_action_on_node(input.focus_target(noted), *shared, app);
        });
        if (!found) {
            util::log::error("vorn::window", "window not found");
        }
    });
}

void WindowInput::dispatch_action_on_node(DispatchNodeId node, Action const& action, App& app)
{
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    DispatchPath const path = tree.dispatch_path(node);
    TypeId const type = action.type_id();
    // A stop left over from an earlier event would otherwise end this walk at its first check.
    app.propagate();

    // Each node's list is copied before it is called, so listeners may change the frame's lists.
    auto walk_node = [&](DispatchNodeId id, DispatchPhase phase) {
        if (id >= tree.len()) {
            return true;
        }
        auto const listeners = tree.node(id).action_listeners;
        for (auto const& listener : listeners) {
            if (listener.action_type != type) {
                continue;
            }
            if (phase == DispatchPhase::Bubble) {
                app.stop_propagation();  // a bubble listener handles the action unless it lets it go on
            }
            (*listener.listener)(action, phase, *window_, app);
            // Of two bubble listeners for one type on a node, the second runs only if the first
            // calls `propagate`. A capture listener lets the action through unless it stops it.
            if (!app.propagating()) {
                return false;
            }
        }
        return true;
    };

    auto dispatch = [&] {
        app.run_global_action_listeners(action, DispatchPhase::Capture, false);
        if (!app.propagating()) {
            return;
        }
        for (DispatchNodeId id : path) {
            if (!walk_node(id, DispatchPhase::Capture)) {
                return;
            }
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            if (!walk_node(*it, DispatchPhase::Bubble)) {
                return;
            }
        }
        app.run_global_action_listeners(action, DispatchPhase::Bubble, true);
    };
    dispatch();

    // An action that nothing took leaves the cursor visible.
    if (!app.propagating() && app.cursor_hiding == CursorHiding::WhenTypingOrActing &&
        input_modality_ == InputModality::Keyboard) {
        platform_window_->hide_cursor_until_mouse_moves();
    }
}

bool WindowInput::is_action_available(Action const& action, App& app) const
{
    DispatchNodeId const node = focus_target(alive_focus(app));
    if (node >= rendered_frame_->dispatch_tree.len()) {
        return false;
    }
    return rendered_frame_->dispatch_tree.is_action_available(action, node);
}

std::vector<KeyContext> WindowInput::context_stack() const
{
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    DispatchNodeId const node = focus_target(focus_);
    if (node >= tree.len()) {
        return {};
    }
    return tree.context_stack(tree.dispatch_path(node));
}

}  // namespace vorn
