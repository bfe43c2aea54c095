#pragma once

// An element painted under an opacity its window may change between frames without building one
// (see `Window::with_live_opacity`); otherwise it is its child: no layout node, id or input of its
// own.

#include <optional>
#include <utility>

#include "vorn/element/into_element.h"
#include "vorn/window/live_opacity.h"

namespace vorn {

class LiveOpacity {
public:
    struct LayoutState {};
    struct PaintState {};

    LiveOpacity(AnyElement child, LiveOpacityKey key, float opacity) : child_(std::move(child)), key_(key), opacity_(opacity) {}

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App& app);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app);

private:
    AnyElement child_;
    LiveOpacityKey key_;
    float opacity_;
};

}  // namespace vorn
