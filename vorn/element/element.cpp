// Driving any element through its layout, prepaint and paint, and the element id scopes around it.

#include "vorn/element/element.h"

#include "util/fatal.h"
#include "vorn/element/accessed_entities.h"
#include "vorn/app/app.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/window.h"

namespace vorn {

// Runs a type-erased element through its function table, checking first that the arena still holds
// it. The drawable behind the table calls back into the detail helpers, which act on the window's
// id stack, dispatch tree, accessibility tree and layout. An element's id is pushed before its own
// work in a phase and popped after it, so nested elements see the full path.
std::vector<ReadScope>& read_scopes()
{
    thread_local std::vector<ReadScope> scopes;
    return scopes;
}

GlobalElementId prepare_element_id(ElementId id, Window& window)
{
    window.element_id_stack.push(std::move(id));
    // Read after the push, so the path and its hash include the new id.
    return GlobalElementId::with_hash(window.element_id_stack.ids(), window.element_id_stack.top_hash());
}

void* AnyElement::checked() const
{
    if (!validity_.is_valid()) {
        arena_use_after_clear();
    }
    return drawable_;
}

LayoutId AnyElement::request_layout(Window& window, App& app)
{
    return table_->request_layout(checked(), window, app);
}

std::optional<FocusId> AnyElement::prepaint(Window& window, App& app)
{
    void* drawable = checked();
    // Sampled before the element runs: if an earlier sibling already took the focus, this call
    // returns nothing, even if the focus changes here.
    bool unassigned = !window.next_frame_focus.has_value();
    table_->prepaint(drawable, window, app);
    if (unassigned && window.next_frame_focus) {
        return window.next_frame_focus;
    }
    return std::nullopt;
}

void AnyElement::paint(Window& window, App& app)
{
    table_->paint(checked(), window, app);
}

Size<Pixels> AnyElement::layout_as_root(Size<AvailableSpace> available, Window& window, App& app)
{
    return table_->layout_as_root(checked(), available, window, app);
}

std::optional<FocusId> AnyElement::prepaint_as_root(Point<Pixels> origin, Size<AvailableSpace> available,
                                                    Window& window, App& app)
{
    layout_as_root(available, window, app);
    // The offset surrounds prepaint alone; paint reuses the bounds the drawable kept from
    // prepaint.
    window.push_element_offset(origin);
    std::optional<FocusId> focus = prepaint(window, app);
    window.pop_element_offset();
    return focus;
}

std::pair<LayoutId, Empty::LayoutState> Empty::request_layout(GlobalElementId const*, Window& window, App& app)
{
    Style style;
    style.display = Display::None;
    return {window.request_layout(style, {}, app), {}};
}

namespace detail {

void push_element_id(Window& window, ElementId const& id)
{
    window.element_id_stack.push(id);
}

void pop_element_id(Window& window)
{
    window.element_id_stack.pop();
}

Bounds<Pixels> element_bounds(LayoutId id, Window& window)
{
    return window.layout_bounds(id);
}

bool open_a11y_node(Window& window, GlobalElementId const& id, A11yRole role, Bounds<Pixels> bounds,
                    FunctionRef<void(A11yNode&)> write)
{
    // Without a tree being built, `write` is never called, and the false answer keeps the drawable
    // from popping a node.
    if (!window.a11y.building()) {
        return false;
    }
    double s = window.scale_factor();
    A11yNode node;
    node.role = role;
    // Left, top, right and bottom edges, scaled: at scale 2, origin (10, 5) and size 30 by 20 give
    // 20, 10, 80, 50.
    node.bounds = {bounds.origin.x.value * s, bounds.origin.y.value * s, (bounds.origin.x + bounds.size.width).value * s,
                   (bounds.origin.y + bounds.size.height).value * s};
    write(node);
    window.a11y.set_node_bounds(id.hash(), bounds);
    return window.a11y.builder().push(id.hash(), std::move(node));
}

void close_a11y_node(Window& window)
{
    window.a11y.builder().pop();
}

std::size_t push_dispatch_node(Window& window)
{
    // The drawable keeps this index so that paint can reactivate the same node.
    return window.next_frame_dispatch().push_node();
}

void pop_dispatch_node(Window& window)
{
    window.next_frame_dispatch().pop_node();
}

void set_active_dispatch_node(Window& window, std::size_t node)
{
    window.next_frame_dispatch().set_active_node(node);
}

void compute_root_layout(LayoutId id, Size<AvailableSpace> available, Window& window, App& app)
{
    // Measuring again with equal available space skips this call.
    window.compute_layout(id, available, app);
}

Size<Pixels> root_size(LayoutId id, Window& window)
{
    return window.layout_engine().layout_bounds(id, window.scale_factor()).size;
}

void phase_misuse(char const* message)
{
    // Must not return, since the declaration is marked noreturn.
    util::fatal(message);
}

}  // namespace detail

}  // namespace vorn
