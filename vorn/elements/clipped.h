#pragma once

// An element that draws only inside a rectangle of the window: its child is laid out and placed as
// it would be alone, and what it draws or hit-tests outside the rectangle is cut away. For what
// floats above a region that scrolls (an overlay deferred to the end of the frame keeps no mask
// of the element that placed it), so that it leaves the region with the content it belongs to.

#include <optional>
#include <utility>

#include "vorn/element/into_element.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

class Clipped {
public:
    struct LayoutState {};
    struct PaintState {};

    Clipped(AnyElement child, Bounds<Pixels> clip) : child_(std::move(child)), clip_(clip) {}

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App& app);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app);

private:
    AnyElement child_;
    Bounds<Pixels> clip_;
};

}  // namespace vorn
