#pragma once

// What a later frame needs to reuse a view's output: where the prepaint and the paint of the
// frame being built have got to, and the functions it runs again in place of the output it copies.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "vorn/geometry/geometry.h"
#include "vorn/text/line_layout_cache.h"

namespace vorn {

class AnyElement;
class App;
class Window;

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

// One stretch of the last frame's output that a frame copied, and where the copy begins.
template <typename Index>
struct CopiedStretch {
    Index old_start;
    Index old_end;
    Index new_start;
};

// Where an index of the last frame lies in a frame that copied its output in `stretches`; none
// when no stretch holds it. The stretches are told apart by the element states they accessed.
std::optional<PrepaintStateIndex> moved_index(PrepaintStateIndex const& index,
                                              std::span<CopiedStretch<PrepaintStateIndex> const> stretches);
std::optional<PaintIndex> moved_index(PaintIndex const& index, std::span<CopiedStretch<PaintIndex> const> stretches);

// What an element prepainted into a registry of its own outside the frame (the controls the
// companion may point at): a frame that reuses the element's output runs it again in its place,
// with how far the output moved, since nothing else would put it there (see `Window::record_prepaint`).
using PrepaintRecord = std::function<void(Point<Pixels> shift, Window&, App&)>;

// Builds a layer's element where it was deferred (see `Window::defer_layer`).
using LayerBuild = std::function<AnyElement(Window&, App&)>;

}  // namespace vorn
