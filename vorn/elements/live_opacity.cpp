// The element painted under an opacity its window may change between frames.

#include "vorn/elements/live_opacity.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

std::pair<LayoutId, LiveOpacity::LayoutState> LiveOpacity::request_layout(GlobalElementId const*, Window& window, App& app)
{
    return {child_.request_layout(window, app), {}};
}

LiveOpacity::PaintState LiveOpacity::prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App& app)
{
    (void)child_.prepaint(window, app);
    return {};
}

void LiveOpacity::paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app)
{
    window.with_live_opacity(key_, opacity_, [&] { child_.paint(window, app); });
}

}  // namespace vorn
