#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "vorn/geometry/geometry.h"
#include "vorn/layout/layout_id.h"
#include "vorn/layout/layout_tree.h"
#include "vorn/style/style.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace vorn::layout {

// The content size of a measured leaf (text) for the dimensions the layout has already fixed and
// the room it has; all in logical pixels. Called any number of times per frame; it must not ask
// the window for layout operations. The width it answers must not depend on the height known or
// the room down, which the layout does not always pass when it asks for the width alone.
using MeasureFn = std::function<Size<Pixels>(Size<std::optional<Pixels>> known, Size<AvailableSpace> available,
                                             Window& window, App& app)>;

// A window's layout engine: nodes requested during a frame, laid out per root, and read back as
// absolute bounds snapped to device pixels. It works in device pixels and converts at its
// boundary; it is cleared after every frame, so its nodes live for one frame.
class LayoutEngine {
public:
    LayoutEngine() = default;

    // Removes every node; every id handed out so far becomes stale.
    void clear();

    LayoutId request_layout(Style const& style, Pixels rem_size, float scale_factor, std::span<LayoutId const> children);
    LayoutId request_measured_leaf(Style const& style, Pixels rem_size, float scale_factor, MeasureFn measure);

    // Lays out the subtree under `id` within the available space (logical pixels) at the window's
    // scale factor; measure callbacks are given the window and the application.
    void compute_layout(LayoutId id, Size<AvailableSpace> available, float scale_factor, Window& window, App& app);
    // The node's bounds: absolute in the window, edges snapped to device pixels, logical pixels.
    Bounds<Pixels> layout_bounds(LayoutId id, float scale_factor);
    // Gives a root's automatic width and height the window's size.
    void stretch_auto_size_to_fill(LayoutId id, Size<Pixels> size, float scale_factor);

    // Forgets what the layout knows of a node's size (and of its ancestors'), for a node whose
    // content changed.
    void mark_dirty(LayoutId id);
    std::size_t node_count() const { return tree_.size(); }

private:
    NodeIndex index_of(LayoutId id) const;
    LayoutId id_of(NodeIndex index) const { return LayoutId::make(index, generation_); }

    LayoutTree tree_;
    // Measure callbacks by node slot, held in place; empty for plain nodes.
    std::vector<MeasureFn> measures_;
    std::uint32_t generation_ = 1;
    // The children of a request as node indices: reused, so a request allocates nothing for them.
    std::vector<NodeIndex> child_indices_;
    std::vector<NodeIndex> invalidation_stack_;
    // What the frame knows of each node by slot: read for every element every frame, so it is a
    // flat list that keeps its storage from frame to frame rather than a map that allocates.
    struct Placement {
        Bounds<Pixels> bounds;
        Point<float> outer_origin;
        bool bounds_known = false;
        bool computed = false;
    };
    Placement& placement(NodeIndex index);
    std::vector<Placement> placements_;
};

}  // namespace vorn::layout
