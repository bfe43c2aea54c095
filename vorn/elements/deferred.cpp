// The deferred element, handed to the window to paint above the rest of the frame.

#include "vorn/elements/deferred.h"

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

std::pair<LayoutId, Deferred::LayoutState> Deferred::request_layout(GlobalElementId const*, Window& window, App& app)
{
    if (!child_) {
        util::fatal("a deferred element lays out its child once");
    }
    return {child_->request_layout(window, app), {}};
}

Deferred::PaintState Deferred::prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App&)
{
    if (std::optional<AnyElement> child = std::exchange(child_, std::nullopt)) {
        window.defer_draw(std::move(*child), window.element_offset(), priority_);
    }
    return {};
}

}  // namespace vorn
