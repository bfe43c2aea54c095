#pragma once

#include <cstdint>
#include <memory>

#include "vorn/base/callback.h"
#include "vorn/element/view.h"
#include "vorn/geometry/geometry.h"
#include "vorn/window/drawn_tooltip.h"

namespace vorn {

class App;
class Window;

// A tooltip as an element shows it: its view, the pointer position when it was shown, and the
// check the window calls with the tooltip's laid-out bounds each frame it would draw it, which
// answers whether the tooltip is still wanted.
struct AnyTooltip {
    AnyView view;
    Point<Pixels> mouse_position;
    std::shared_ptr<Callback<bool(Bounds<Pixels> const&, Window&, App&)>> check;
};

// A tooltip an element asks the window to draw above everything in the next frame.
struct TooltipRequest {
    TooltipId id = 0;
    AnyTooltip tooltip;
};

}  // namespace vorn
