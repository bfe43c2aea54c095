#pragma once

#include <optional>
#include <utility>

#include "ui/motion/motion.h"
#include "vorn/element/element.h"

namespace ui::motion {

// An element drawn at a pose. It adds no layout node: its layout is its child's. The offset moves
// the child, its hit areas and the scale anchor in prepaint; opacity and scale apply only while
// painting.
class Moved {
public:
    struct LayoutState {};
    struct PaintState {};

    Moved(vorn::AnyElement element, Pose pose) : element(std::move(element)), pose(pose) {}

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window,
                                                          vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                        vorn::Window& window, vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState&,
               vorn::Window& window, vorn::App& app);

    vorn::AnyElement element;
    Pose pose;
};

}  // namespace ui::motion
