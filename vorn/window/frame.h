#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"
#include "vorn/element/element_id.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/hitbox.h"
#include "vorn/platform/platform_window.h"
#include "vorn/scene/scene.h"
#include "vorn/style/text_style.h"
#include "vorn/window/element_state_map.h"
#include "vorn/window/frame_ranges.h"
#include "vorn/window/tooltip_request.h"

namespace vorn {

class AnyWeakView;
struct A11yRecord;
struct AnyImageCache;

// An element whose drawing an element put off to the end of the frame (an overlay, a popover),
// with what was in effect where it was deferred, so that it draws as if it were still there.
struct DeferredDraw {
    EntityId current_view;
    std::uint64_t priority = 0;
    std::size_t parent_node = 0;
    ElementIdStack element_id_stack;
    std::vector<TextStyleRefinement> text_style_stack;
    // None for a draw brought over from the last frame with a reused view: its output is copied.
    std::optional<AnyElement> element;
    Point<Pixels> absolute_offset;
    Pixels rem_size;
    PrepaintRange prepaint_range;
    PaintRange paint_range;
    // What the draw gave the accessibility tree, brought over with its output like the ranges.
    std::shared_ptr<A11yRecord> a11y;
    // A layer's build, and the entities its element read when it was last built: none before its
    // first build. Both come over with a reused view, so the layer can draw afresh alone.
    std::shared_ptr<LayerBuild const> layer;
    std::shared_ptr<std::unordered_set<EntityId> const> layer_read;
};

// Where a cached view was drawn in a frame, with what its elements saw there: a frame in which
// only cached views changed copies the rest of the last frame and draws them again at their place.
struct CachedViewPlace {
    // Held weakly: a frame on screen keeps no view alive.
    std::shared_ptr<AnyWeakView const> view;
    GlobalElementId id;
    Bounds<Pixels> bounds;
    // The views drawn around it, outermost first.
    std::vector<EntityId> view_stack;
    std::vector<TextStyleRefinement> text_style_stack;
    ContentMask<Pixels> content_mask;
    Point<Pixels> element_offset;
    Pixels rem_size;
    std::vector<std::shared_ptr<AnyImageCache const>> image_caches;
    std::optional<std::size_t> parent_node;
    // All its output, its own element state included; and the output its state copies by.
    PrepaintRange prepaint_range;
    PaintRange paint_range;
    PrepaintRange output_prepaint;
    PaintRange output_paint;
    // What its build read outside the cached views it holds, and with them.
    std::shared_ptr<std::unordered_set<EntityId> const> own_reads;
    std::shared_ptr<std::unordered_set<EntityId> const> all_reads;
    // What its output gave the accessibility tree, when the tree was built.
    std::shared_ptr<A11yRecord> a11y;
    // Copied at other indices, its output holds views whose places this frame does not know.
    bool opaque = false;
};

// A hitbox that acts as part of the window's frame (its title bar, a close or resize button) in
// a window that draws its own decorations.
struct WindowControlHitbox {
    WindowControlArea area;
    Hitbox hitbox;
};

// What one draw of a window produced besides the input half's frame (dispatch tree, hitboxes,
// listeners, tab order, which the input half keeps): element states, the scene, the
// deferred draws and the tooltip requests. A window has two: the one on screen and the one being built.
struct Frame {
    ElementStates element_states;
    std::vector<ElementStateKey> accessed_element_states;
    Scene scene;
    std::vector<DeferredDraw> deferred_draws;
    // A slot is empty once a reused view has moved its request over to the next frame.
    std::vector<std::optional<TooltipRequest>> tooltip_requests;
    // In the order they were painted.
    std::vector<WindowControlHitbox> window_control_hitboxes;
    // In the order they were prepainted.
    std::vector<std::shared_ptr<PrepaintRecord const>> prepaint_records;
    // In the order they were prepainted: those the frame visited, and those it copied with a
    // view copied at its indices or with a frame drawn in place.
    std::vector<CachedViewPlace> cached_views;
    std::size_t add_cached_view(CachedViewPlace place);
    CachedViewPlace const* cached_view(GlobalElementId const& id) const;

    // Keeps the states this frame accessed but did not write (those of reused views): they move
    // over from the frame on screen, which takes every other state with it when it is cleared.
    void finish(Frame& rendered);
    void clear();

private:
    std::unordered_map<GlobalElementId, std::size_t> cached_view_index_;
};

}  // namespace vorn
