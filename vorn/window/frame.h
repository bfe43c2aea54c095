#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "vorn/text/line_layout_cache.h"
#include "vorn/window/tooltip_request.h"

namespace vorn {

struct A11yRecord;

// Per-element state is kept under the element's global id and the state's type, so two kinds of
// state of one element never meet.
struct ElementStateKey {
    GlobalElementId id;
    TypeId type;
    friend bool operator==(ElementStateKey const&, ElementStateKey const&) = default;
};

struct ElementStateKeyHash {
    std::size_t operator()(ElementStateKey const& key) const noexcept
    {
        return std::hash<GlobalElementId>()(key.id) ^ (std::hash<TypeId>()(key.type) * 0x9e3779b97f4a7c15ull);
    }
};

// One element's state of one type, boxed without its type. The box holds an optional value: the
// value is taken out while the element works with it and put back into the same box.
class ElementStateBox {
public:
    template <typename S>
    static ElementStateBox make(S state)
    {
        return ElementStateBox(AnyBox::make<std::optional<S>>(std::move(state)));
    }

    // The slot of the value when the box holds state of type `S`.
    template <typename S>
    std::optional<S>* slot()
    {
        return box_.type() == TypeId::of<std::optional<S>>() ? static_cast<std::optional<S>*>(box_.get()) : nullptr;
    }

private:
    explicit ElementStateBox(AnyBox box) : box_(std::move(box)) {}
    AnyBox box_;
};

// Where the prepaint output of the frame being built has got to: the lengths of what prepaint
// appends to. Two of them bound what one view or deferred draw prepainted.
struct PrepaintStateIndex {
    std::size_t hitboxes = 0;
    std::size_t tooltip_requests = 0;
    std::size_t deferred_draws = 0;
    std::size_t dispatch_tree = 0;
    std::size_t accessed_element_states = 0;
    std::size_t records = 0;
    std::optional<LineLayoutIndex> line_layout;
    friend bool operator==(PrepaintStateIndex const&, PrepaintStateIndex const&) = default;
};

// Where the paint output of the frame being built has got to.
struct PaintIndex {
    std::size_t scene = 0;
    std::size_t mouse_listeners = 0;
    std::size_t cursor_styles = 0;
    std::size_t accessed_element_states = 0;
    std::size_t tab_handles = 0;
    std::size_t input_handlers = 0;
    std::size_t window_control_hitboxes = 0;
    std::optional<LineLayoutIndex> line_layout;
    friend bool operator==(PaintIndex const&, PaintIndex const&) = default;
};

template <typename Index>
struct IndexRange {
    Index start;
    Index end;
};
using PrepaintRange = IndexRange<PrepaintStateIndex>;
using PaintRange = IndexRange<PaintIndex>;

// What an element prepainted into a registry of its own outside the frame (the controls the
// companion may point at): a frame that reuses the element's output runs it again in its place,
// with how far the output moved, since nothing else would put it there (see `Window::record_prepaint`).
using PrepaintRecord = std::function<void(Point<Pixels> shift, Window&, App&)>;

// Builds a layer's element where it was deferred (see `Window::defer_layer`).
using LayerBuild = std::function<AnyElement(Window&, App&)>;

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

// A hitbox that acts as part of the window's frame (its title bar, a close or resize button) in
// a window that draws its own decorations.
struct WindowControlHitbox {
    WindowControlArea area;
    Hitbox hitbox;
};

// What one draw of a window produced besides the input half's frame (dispatch tree, hitboxes,
// listeners, tab order, which the input half keeps): element states, the scene, the
// deferred draws and the tooltip requests. A window has two: the one on screen and the one being built.
using ElementStates = std::unordered_map<ElementStateKey, ElementStateBox, ElementStateKeyHash>;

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

    // Keeps the states this frame accessed but did not write (those of reused views): they move
    // over from the frame on screen, which takes every other state with it when it is cleared.
    void finish(Frame& rendered);
    void clear();
};

}  // namespace vorn
