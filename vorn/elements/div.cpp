// The div's layout, prepaint and paint over its children.

#include "vorn/elements/div.h"

#include "vorn/window/window.h"

namespace vorn {

// Lays out, prepaints and paints a div's children, while `interactivity_` does the work
// interactive elements share and calls back into the lambdas here with the computed style. The
// layout ids collected in `request_layout` travel in `LayoutState` to `prepaint`, which looks up
// their bounds and derives the content size from them. The hitbox `prepaint` returns then travels
// to `paint`. The phases therefore have to run in that order on the same div.
std::pair<LayoutId, Div::LayoutState> Div::request_layout(GlobalElementId const* id, Window& window, App& app)
{
    LayoutState state;
    LayoutId const layout_id = interactivity_->request_layout(id, window, app, [&](Style const& style, Window& w, App& a) {
        for (AnyElement& child : children_) {
            // The ids keep the order of `children_`, so entry i of the bounds list built in
            // `prepaint` belongs to child i.
            state.child_layout_ids.push_back(child.request_layout(w, a));
        }
        return w.request_layout(style, {state.child_layout_ids.data(), state.child_layout_ids.size()}, a);
    });
    return {layout_id, std::move(state)};
}

Div::PaintState Div::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, Window& window,
                              App& app)
{
    // The anchor stores the origin without the offset in force around this div. An origin at y =
    // 120 under an offset of y = -30 is stored as 150, so scrolling that offset does not change
    // it.
    if (interactivity_->scroll_anchor) {
        *interactivity_->scroll_anchor->origin = bounds.origin - window.element_offset();
    }
    std::vector<Bounds<Pixels>>* child_bounds = nullptr;
    if (interactivity_->scroll_handle) {
        child_bounds = &interactivity_->scroll_handle->state().child_bounds;
    } else if (prepaint_listener_) {
        child_bounds = &child_bounds_;
    }
    // Most divs keep no list of their children's bounds; theirs are measured on the stack.
    boost::container::small_vector<Bounds<Pixels>, 8> measured;
    if (child_bounds) {
        child_bounds->clear();
    }
    for (LayoutId child : state.child_layout_ids) {
        Bounds<Pixels> const b = window.layout_bounds(child);
        if (child_bounds) {
            child_bounds->push_back(b);
        } else {
            measured.push_back(b);
        }
    }
    std::span<Bounds<Pixels> const> const list =
        child_bounds ? std::span<Bounds<Pixels> const>(*child_bounds) : std::span<Bounds<Pixels> const>(measured);
    // Without children there is no extent to take, so the content counts as exactly as large as
    // the div.
    Size<Pixels> const content_size = list.empty() ? bounds.size : children_extent(list);
    if (interactivity_->scroll_handle) {
        // Only the base style is read here, not the styles of states such as hover; an axis it
        // leaves unset counts as visible.
        Point<Refined<Overflow>> const overflow = interactivity_->base_style.overflow;
        apply_requested_item(interactivity_->scroll_handle->state(), list,
                             {overflow.x.value_or(Overflow::Visible), overflow.y.value_or(Overflow::Visible)});
    }
    PaintState hitbox = interactivity_->prepaint(id, bounds, content_size, window, app,
                                   [&](Style const&, Point<Pixels> scroll_offset, Window& w, App& a) {
                                       bool const scrolled = !scroll_offset.x.is_zero() || !scroll_offset.y.is_zero();
                                       // The offset adds to the one in force: (0, -40) inside (0,
                                       // -10) prepaints the children at (0, -50). The pop has to
                                       // match the push, or the elements after this div would
                                       // shift as well. The bounds in `list` were read before the
                                       // push.
                                       if (scrolled) {
                                           w.push_element_offset(w.element_offset() + scroll_offset);
                                       }
                                       prepaint_children(w, a);
                                       if (scrolled) {
                                           w.pop_element_offset();
                                       }
                                       if (prepaint_listener_) {
                                           (*prepaint_listener_)(interactivity_->scroll_handle
                                                                     ? std::span<Bounds<Pixels> const>{}
                                                                     : std::span<Bounds<Pixels> const>(child_bounds_),
                                                                 w, a);
                                       }
                                   });
    // Nodes the div adds under its own, while its node is still open.
    if (interactivity_->a11y_children && id && window.a11y.building()) {
        // The callback runs only if the innermost open node is this div's own; otherwise its nodes
        // would land under another element.
        std::vector<std::uint64_t> const open = window.a11y.builder().open_ids();
        if (!open.empty() && open.back() == id->hash()) {
            (*interactivity_->a11y_children)(window.a11y.builder(), id->hash());
            interactivity_->a11y_children.reset();
        }
    }
    return hitbox;
}

void Div::prepaint_children(Window& window, App& app)
{
    if (!prepaint_order_) {
        for (AnyElement& child : children_) {
            child.prepaint(window, app);
        }
        return;
    }
    for (std::size_t index : (*prepaint_order_)(window, app)) {
        // Indices past the end are skipped: with three children, {2, 0, 5} prepaints the third,
        // then the first.
        if (index < children_.size()) {
            children_[index].prepaint(window, app);
        }
    }
}

void Div::paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, PaintState& hitbox, Window& window,
                App& app)
{
    interactivity_->paint(id, bounds, hitbox, window, app, [&](Style const&, Window& w, App& a) {
        for (AnyElement& child : children_) {
            child.paint(w, a);
        }
    });
}

}  // namespace vorn
