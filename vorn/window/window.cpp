#include "vorn/window/window.h"

#include "util/fatal.h"

namespace vorn {

Window::Window(AnyWindowHandle handle, float scale_factor, Size<Pixels> viewport)
    : WindowBase(handle), scale_factor_(scale_factor), viewport_size_(viewport), layout_engine_(std::in_place)
{
}

layout::LayoutEngine& Window::layout_engine()
{
    if (!layout_engine_) {
        util::fatal("the window's layout engine is in use");
    }
    return *layout_engine_;
}

LayoutId Window::request_layout(Style const& style, std::span<LayoutId const> children, App&)
{
    return layout_engine().request_layout(style, rem_size(), scale_factor_, children);
}

LayoutId Window::request_measured_leaf(Style const& style, layout::MeasureFn measure)
{
    return layout_engine().request_measured_leaf(style, rem_size(), scale_factor_, std::move(measure));
}

void Window::compute_layout(LayoutId id, Size<AvailableSpace> available, App& app)
{
    layout_engine();
    layout::LayoutEngine engine = std::move(*layout_engine_);
    layout_engine_.reset();
    engine.compute_layout(id, available, scale_factor_, *this, app);
    layout_engine_ = std::move(engine);
}

Bounds<Pixels> Window::layout_bounds(LayoutId id)
{
    Bounds<Pixels> bounds = layout_engine().layout_bounds(id, scale_factor_);
    Point<Pixels> offset = element_offset();
    bounds.origin.x += px(snap_to_device(offset.x.value * scale_factor_) / scale_factor_);
    bounds.origin.y += px(snap_to_device(offset.y.value * scale_factor_) / scale_factor_);
    return bounds;
}

TextStyle Window::text_style() const
{
    TextStyle style;
    for (TextStyleRefinement const& refinement : text_styles_) {
        style.refine(refinement);
    }
    return style;
}

}  // namespace vorn
