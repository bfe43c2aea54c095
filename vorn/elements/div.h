#pragma once

#include <optional>
#include <span>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "vorn/element/element.h"
#include "vorn/element/parent_element.h"
#include "vorn/elements/interactive_element.h"
#include "vorn/style/styled.h"

namespace vorn {

// The general container from which screens are built: children laid out by its style, and
// everything interactive about it in its `Interactivity`. With an id it keeps its pressed,
// hovered, scroll, tooltip and focus state from frame to frame.
class Div : public Styled<Div>, public ParentElement<Div>, public InteractiveElement<Div> {
public:
    struct LayoutState {
        boost::container::small_vector<LayoutId, 2> child_layout_ids;
    };
    // The hitbox prepaint inserted, if the div needs one.
    using PaintState = std::optional<Hitbox>;
    using PrepaintListener = Callback<void(std::span<Bounds<Pixels> const>, Window&, App&)>;
    using PrepaintOrder = Callback<boost::container::small_vector<std::size_t, 8>(Window&, App&)>;

    using InteractiveElement<Div>::id;
    std::optional<ElementId> id() const { return interactivity_->element_id; }
    std::optional<A11yRole> a11y_role() const { return interactivity_->a11y_role(); }
    void write_a11y_info(A11yNode& node) const;

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, PaintState& hitbox, Window& window,
               App& app);

    StyleRefinement& style() { return interactivity_->base_style; }
    ElementChildren& children_list() { return children_; }
    Interactivity& interactivity() { return *interactivity_; }

    // `provider(Window&, App&)` gives the image cache the images inside load resources through.
    template <typename F>
    Div image_cache(F provider) &&
    {
        interactivity_->image_cache = std::make_shared<ImageCacheProvider>(std::move(provider));
        return std::move(*this);
    }

    // Called after the children are prepainted, with their bounds.
    template <typename F>
    Div on_children_prepainted(F f) &&
    {
        prepaint_listener_.emplace(std::move(f));
        return std::move(*this);
    }
    // Prepaints only the children at the indices `f(Window&, App&)` returns, in that order.
    template <typename F>
    Div with_prepaint_order(F f) &&
    {
        prepaint_order_.emplace(std::move(f));
        return std::move(*this);
    }

private:
    void prepaint_children(Window& window, App& app);

    HeldInteractivity interactivity_;
    ElementChildren children_;
    std::optional<PrepaintListener> prepaint_listener_;
    std::optional<PrepaintOrder> prepaint_order_;
    std::vector<Bounds<Pixels>> child_bounds_;
};

inline Div div() { return Div(); }

}  // namespace vorn
