// What a div gives the accessibility tree: its node, its focus and its actions.

#include "vorn/elements/div.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/window.h"

namespace vorn {

// Describes a div to the accessibility tree and connects focus and actions to it, with the hash of
// the global element id as the node's key. `write_a11y_info` reads the click listeners and
// `a11y_actions`, which painting moves out and clears, so it has to run before paint.
void Div::write_a11y_info(A11yNode& node) const
{
    if (interactivity_->aria) {
        // Replaces the node's shared properties as a whole; the role is not among them and is read
        // through `a11y_role`.
        static_cast<A11yProperties&>(node) = *interactivity_->aria;
    }
    if (!interactivity_->click_listeners.empty()) {
        node.add_action(A11yAction::Click);
    }
    if (interactivity_->tracked_focus_handle || interactivity_->focusable) {
        node.add_action(A11yAction::Focus);
    }
    for (auto const& [action, handler] : interactivity_->a11y_actions) {
        node.add_action(action);
    }
}

void Interactivity::prepaint_focus(GlobalElementId const* id, Window& window, App&)
{
    if (tracked_focus_handle) {
        FocusId const focus = tracked_focus_handle->id();
        bool const focused = window.focused() == focus;
        window.next_frame_dispatch().set_focus_id(focus);
        if (focused) {
            window.next_frame_focus = focus;
        }
        if (window.a11y.building()) {
            if (id) {
                window.a11y.set_focusable(id->hash(), focus);
                if (focused) {
                    window.a11y.set_focus(id->hash());
                }
            } else if (focused) {
                // Without an id there is no key for a node, so focus resting here can only be
                // reported as missing.
                window.a11y.report_missing_node(focus, "it has no element id");
            }
        }
    }
    if (a11y_active_descendant && id && window.a11y.building()) {
        window.a11y.set_active_descendant(id->hash());
    }
}

void Interactivity::paint_a11y_actions(GlobalElementId const* id, Window& window)
{
    if (window.a11y.building() && id) {
        for (auto& [action, handler] : a11y_actions) {
            auto shared = std::make_shared<Callback<void(Window&, App&)>>(std::move(handler));
            window.on_a11y_action(id->hash(), action, [shared](std::optional<std::string> const&, Window& window, App& app) {
                (*shared)(window, app);
            });
        }
    }
    // Cleared even when no tree is being built, so the handlers last for one paint at most.
    a11y_actions.clear();
}

}  // namespace vorn
