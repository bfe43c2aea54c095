// Requesting an animation frame of a window.

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

void Window::request_animation_frame()
{
    std::optional<EntityId> const view = current_view();
    if (!view) {
        util::fatal("an animation frame is asked for outside a view's rendering");
    }
    // The window's own next-frame callbacks are the ones its frame requests run.
    on_next_frame([view = *view](Window&, App& app) { app.notify(view); });
    invalidator().wake_platform();
}

}  // namespace vorn
