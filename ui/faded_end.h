#pragma once

// Text that runs out of its box fades out toward the right edge instead of being cut hard: the
// glyphs painted inside are whole up to 1.5 rem before the edge and gone at it. Layout and hit
// areas are the child's own.

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

#include "vorn/element/element.h"
#include "vorn/element/into_element.h"

namespace ui::faded_end {

class FadedEnd {
public:
    struct LayoutState {};
    struct PaintState {};

    explicit FadedEnd(vorn::AnyElement child) : child_(std::move(child)) {}
    // Not for a FadedEnd itself: asking whether one converts into an element while the class is
    // still being completed would make the element check depend on itself.
    template <typename E>
        requires(!std::same_as<std::remove_cvref_t<E>, FadedEnd> && vorn::IntoElement<E>)
    explicit FadedEnd(E child) : FadedEnd(vorn::into_any_element(std::move(child)))
    {
    }

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window,
                                                          vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, vorn::Window& window,
                        vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState&,
               vorn::Window& window, vorn::App& app);

    vorn::AnyElement into_any_element() && { return vorn::AnyElement::make(std::move(*this)); }

private:
    vorn::AnyElement child_;
};

}  // namespace ui::faded_end
