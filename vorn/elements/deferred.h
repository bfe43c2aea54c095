#pragma once

// An element painted after the rest of the frame, above everything before it: its child is laid
// out where it stands, then handed to the window, which prepaints and paints deferred children
// in ascending priority once the main tree is done.

#include <cstddef>
#include <optional>
#include <utility>

#include "vorn/element/into_element.h"

namespace vorn {

class Deferred {
public:
    struct LayoutState {};
    struct PaintState {};

    explicit Deferred(AnyElement child) : child_(std::move(child)) {}

    // A higher priority draws later, on top.
    Deferred with_priority(std::size_t priority) &&
    {
        priority_ = priority;
        return std::move(*this);
    }

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window& window, App& app);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window&, App&) {}

private:
    std::optional<AnyElement> child_;
    std::size_t priority_ = 0;
};

template <typename T>
    requires IntoElement<T>
Deferred deferred(T child)
{
    return Deferred(into_any_element(std::move(child)));
}

}  // namespace vorn
