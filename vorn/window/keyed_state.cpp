// Observing a window's keyed component state.

#include "vorn/window/keyed_state.h"

#include "util/fatal.h"

namespace vorn {

namespace detail {

void keyed_state_outside_view()
{
    util::fatal("use_keyed_state can only be called while a view is rendered");
}

}  // namespace detail

void Window::observe_keyed_state(AnyEntity const& state, App& app)
{
    std::optional<EntityId> const view = current_view();
    if (!view) {
        detail::keyed_state_outside_view();
    }
    // Detached: the observation ends by itself once the state entity is gone, which happens when
    // the frame that no longer uses its key drops the handle.
    app.new_observer(state.entity_id(), [weak = state.downgrade(), view = *view](App& app) {
                           if (!weak.upgrade()) {
                               return false;
                           }
                           app.notify(view);
                           return true;
                       })
        .detach();
}

}  // namespace vorn
