// The clipped element, which cuts away what its child draws outside a rectangle.

#include "vorn/elements/clipped.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

std::pair<LayoutId, Clipped::LayoutState> Clipped::request_layout(GlobalElementId const*, Window& window, App& app)
{
    return {child_.request_layout(window, app), {}};
}

Clipped::PaintState Clipped::prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App& app)
{
    window.with_content_mask(ContentMask<Pixels>{clip_}, [&] { (void)child_.prepaint(window, app); });
    return {};
}

void Clipped::paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app)
{
    window.with_content_mask(ContentMask<Pixels>{clip_}, [&] { child_.paint(window, app); });
}

}  // namespace vorn
