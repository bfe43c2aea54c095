// The window's layout engine: requesting nodes, computing the layout and reading the bounds.

#include "vorn/layout/layout_engine.h"

#include <cmath>
#include <utility>

#include "util/fatal.h"
#include "vorn/layout/to_layout_style.h"

namespace vorn::layout {

namespace {

// Builds a frame's node tree in device pixels, lays it out from a root and turns parent-relative
// results into absolute, snapped bounds in logical pixels. A request appends to tree_ and
// measures_ together, so one slot indexes both, and an id also carries the generation that clear()
// advances. Children must be requested before their parent, and compute_layout() must run before
// layout_bounds(), which climbs through the parents and remembers origins in placements_. Measure
// callbacks run inside compute_layout(), where their inputs are divided by the scale factor and
// their answers multiplied by it.
Space to_device(AvailableSpace space, float scale_factor)
{
    switch (space.kind) {
    case AvailableSpace::Kind::Definite: return Space::definite(space.amount.value * scale_factor);
    case AvailableSpace::Kind::MinContent: return Space::min_content();
    case AvailableSpace::Kind::MaxContent: break;
    }
    return Space::max_content();
}

AvailableSpace to_logical(Space space, float scale_factor)
{
    switch (space.kind) {
    case Space::Kind::Definite: return AvailableSpace::definite(px(space.amount / scale_factor));
    case Space::Kind::MinContent: return AvailableSpace::min_content();
    case Space::Kind::MaxContent: break;
    }
    return AvailableSpace::max_content();
}

// A measured size as the facility takes it: never negative (NaN counts as zero) and rounded up to
// whole device pixels, so text is never cut by a fraction of a pixel.
float measured_to_device(Pixels measured, float scale_factor)
{
    float v = measured.value;
    // The negated test also catches NaN, for which > is false; v <= 0 would let it through.
    if (!(v > 0.0f)) {
        return 0.0f;
    }
    // At scale 1.5, a width of 10.2 becomes 15.3 and then 16 device pixels.
    return std::ceil(v * scale_factor);
}

}  // namespace

void LayoutEngine::clear()
{
    tree_.clear();
    measures_.clear();
    // Slots are handed out from zero again, so only the new generation tells an old id from a new
    // one with the same slot.
    ++generation_;
    invalidation_stack_.clear();
    placements_.clear();
}

LayoutEngine::Placement& LayoutEngine::placement(NodeIndex index)
{
    if (index >= placements_.size()) {
        placements_.resize(tree_.size());
    }
    return placements_[index];
}

NodeIndex LayoutEngine::index_of(LayoutId id) const
{
    // A default id has generation 0 and a new engine starts at 1, so an id never filled in stops
    // here too.
    if (id.generation() != generation_ || !tree_.contains(id.slot())) {
        util::fatal("stale or unknown layout id");
    }
    return id.slot();
}

LayoutId LayoutEngine::request_layout(Style const& style, Pixels rem_size, float scale_factor,
                                      std::span<LayoutId const> children)
{
    LayoutStyle layout_style = to_layout_style(style, rem_size, scale_factor);
    child_indices_.clear();
    for (LayoutId child : children) {
        child_indices_.push_back(index_of(child));
    }
    NodeIndex index = tree_.add(std::move(layout_style), child_indices_, false);
    measures_.emplace_back();
    return id_of(index);
}

LayoutId LayoutEngine::request_measured_leaf(Style const& style, Pixels rem_size, float scale_factor, MeasureFn measure)
{
    NodeIndex index = tree_.add(to_layout_style(style, rem_size, scale_factor), {}, true);
    measures_.push_back(std::move(measure));
    return id_of(index);
}

void LayoutEngine::compute_layout(LayoutId id, Size<AvailableSpace> available, float scale_factor, Window& window,
                                  App& app)
{
    NodeIndex root = index_of(id);
    // Sets the mark and tests its old value, so the first layout of a root skips the walk below.
    if (std::exchange(placement(root).computed, true)) {
        // Laid out again in the same frame: the whole subtree's bounds are read anew.
        invalidation_stack_.push_back(root);
        while (!invalidation_stack_.empty()) {
            NodeIndex at = invalidation_stack_.back();
            invalidation_stack_.pop_back();
            placement(at).bounds_known = false;
            for (NodeIndex child : tree_.children(at)) {
                invalidation_stack_.push_back(child);
            }
        }
    }

    auto measure = [&](NodeIndex node, KnownSize const& known, Size<Space> room) -> Size<float> {
        MeasureFn const& measure_leaf = measures_[node];
        if (!measure_leaf) {
            return {};
        }
        auto logical = [&](std::optional<float> v) {
            return v ? std::optional<Pixels>(px(*v / scale_factor)) : std::nullopt;
        };
        Size<Pixels> measured =
            measure_leaf({logical(known.width), logical(known.height)},
                             {to_logical(room.width, scale_factor), to_logical(room.height, scale_factor)}, window, app);
        return {measured_to_device(measured.width, scale_factor), measured_to_device(measured.height, scale_factor)};
    };
    compute_root_layout(tree_, root, {to_device(available.width, scale_factor), to_device(available.height, scale_factor)},
                        measure);
}

Bounds<Pixels> LayoutEngine::layout_bounds(LayoutId id, float scale_factor)
{
    NodeIndex index = index_of(id);
    if (Placement const& known = placement(index); known.bounds_known) {
        return known.bounds;
    }
    NodeLayout const& layout = tree_.layout(index);
    Point<float> origin = layout.location;
    if (NodeIndex parent = tree_.parent(index); parent != no_node) {
        // Called for its effect: it fills in the parent's outer_origin, recursing until it meets
        // an ancestor already placed or the root.
        layout_bounds(id_of(parent), scale_factor);
        origin += placement(parent).outer_origin;
    }

    // The corners are snapped, not the size, so neighbours that share an edge share its pixel.
    float left = snap_to_device(origin.x);
    float top = snap_to_device(origin.y);
    float right = snap_to_device(origin.x + layout.size.width);
    float bottom = snap_to_device(origin.y + layout.size.height);
    Placement& placed = placement(index);
    // The unsnapped origin is kept for the children, so rounding does not add up with depth.
    placed.outer_origin = origin;
    // Device edges 10 and 21 at scale 2 give an origin of 5 and a width of 5.5 logical pixels.
    placed.bounds = {{px(left / scale_factor), px(top / scale_factor)},
                     {px((right - left) / scale_factor), px((bottom - top) / scale_factor)}};
    placed.bounds_known = true;
    return placed.bounds;
}

// Edits a copy of the style and hands it back only if an automatic axis was replaced, because
// set_style() drops cached results up to the root. Nothing is laid out here, so it has to come
// before compute_layout().
void LayoutEngine::stretch_auto_size_to_fill(LayoutId id, Size<Pixels> size, float scale_factor)
{
    NodeIndex index = index_of(id);
    LayoutStyle style = tree_.style(index);
    bool changed = false;
    if (style.size.width.is_auto()) {
        style.size.width = Dimension::length(snap_to_device(size.width.value * scale_factor));
        changed = true;
    }
    if (style.size.height.is_auto()) {
        style.size.height = Dimension::length(snap_to_device(size.height.value * scale_factor));
        changed = true;
    }
    if (changed) {
        tree_.set_style(index, std::move(style));
    }
}

// Only cached sizes go; bounds already read stay until compute_layout() runs a second time on the
// node or an ancestor.
void LayoutEngine::mark_dirty(LayoutId id)
{
    tree_.mark_dirty(index_of(id));
}

}  // namespace vorn::layout
