#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include "vorn/a11y/a11y_node.h"
#include "vorn/base/arena.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element_id.h"
#include "vorn/geometry/geometry.h"
#include "vorn/layout/layout_id.h"

namespace vorn {

class App;
class Window;
struct FocusId;
using layout::AvailableSpace;
using layout::LayoutId;

// What every element type provides. Elements are built anew every frame and driven, in order,
// through request_layout, prepaint and paint; each phase hands its state to the next:
//
//   struct MyElement {
//       using LayoutState = ...;
//       using PaintState = ...;
//       std::optional<ElementId> id() const;
//       std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window&, App&);
//       PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window&, App&);
//       void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window&, App&);
//       // optional: std::optional<A11yRole> a11y_role() const; void write_a11y_info(A11yNode&) const;
//   };
template <typename E>
concept Element = std::movable<E> && requires(E& e, E const& ce, GlobalElementId const* id, Bounds<Pixels> bounds,
                                              Window& window, App& app, typename E::LayoutState& layout_state,
                                              typename E::PaintState& paint_state) {
    { ce.id() } -> std::same_as<std::optional<ElementId>>;
    { e.request_layout(id, window, app) } -> std::same_as<std::pair<LayoutId, typename E::LayoutState>>;
    { e.prepaint(id, bounds, layout_state, window, app) } -> std::same_as<typename E::PaintState>;
    { e.paint(id, bounds, layout_state, paint_state, window, app) } -> std::same_as<void>;
};

// The table through which an `AnyElement` reaches the drawable of its element type.
struct ElementObject {
    TypeId element_type;
    void* (*inner_element)(void* drawable);
    LayoutId (*request_layout)(void* drawable, Window&, App&);
    void (*prepaint)(void* drawable, Window&, App&);
    void (*paint)(void* drawable, Window&, App&);
    Size<Pixels> (*layout_as_root)(void* drawable, Size<AvailableSpace>, Window&, App&);
};

// An element of any type, living in the frame's element arena. Every operation first checks that
// the arena has not been cleared since the element was made. Dropping a handle never releases
// the element: the arena's clear does.
class AnyElement {
public:
    // Moves the element into the current element arena, in its first phase.
    template <Element E>
    static AnyElement make(E element);

    LayoutId request_layout(Window& window, App& app);
    // The focus first assigned while this element prepainted, if any (it was unassigned before).
    std::optional<FocusId> prepaint(Window& window, App& app);
    void paint(Window& window, App& app);
    // Lays the element out as the root of its own layout and answers its size.
    Size<Pixels> layout_as_root(Size<AvailableSpace> available, Window& window, App& app);
    // Lays out as a root, then prepaints with the element's origin at `origin` in the window.
    std::optional<FocusId> prepaint_as_root(Point<Pixels> origin, Size<AvailableSpace> available, Window& window,
                                            App& app);

    // The element itself, when it is an `E`.
    template <typename E>
    E* downcast();
    bool is_valid() const { return validity_.is_valid(); }
    TypeId element_type() const { return table_->element_type; }

private:
    AnyElement(ArenaValidity validity, void* drawable, ElementObject const* table)
        : validity_(std::move(validity)), drawable_(drawable), table_(table)
    {
    }
    void* checked() const;

    ArenaValidity validity_;
    void* drawable_;
    ElementObject const* table_;
};

// The element that draws nothing and, its layout node displayed as none, takes no space.
struct Empty {
    struct LayoutState {};
    struct PaintState {};

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window&, App&) { return {}; }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window&, App&) {}
};

// Pushes the id on the window's element id stack and answers the global id of that path. The id
// stays pushed; the caller pops it.
GlobalElementId prepare_element_id(ElementId id, Window& window);

}  // namespace vorn

#include "vorn/element/drawable.h"
