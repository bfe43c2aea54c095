#pragma once

// A styled box whose contents two callbacks of its creator draw: one once the box's bounds are
// known, one that paints straight into the window with the first one's result.

#include <optional>
#include <type_traits>
#include <utility>

#include "util/fatal.h"
#include "vorn/base/callback.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"
#include "vorn/style/styled.h"

namespace vorn {

namespace detail {

LayoutId request_canvas_layout(Style const& style, Window& window, App& app);
// The style's shadows and background, then `content`, then the border.
void paint_canvas(Style const& style, Bounds<Pixels> bounds, Window& window, FunctionRef<void()> content);

}  // namespace detail

template <typename T>
class Canvas : public Styled<Canvas<T>> {
public:
    using PrepaintFn = Callback<T(Bounds<Pixels>, Window&, App&)>;
    using PaintFn = Callback<void(Bounds<Pixels>, T, Window&, App&)>;
    using LayoutState = Style;
    using PaintState = std::optional<T>;

    Canvas(PrepaintFn prepaint, PaintFn paint) : prepaint_(std::move(prepaint)), paint_(std::move(paint)) {}

    StyleRefinement& style() { return style_; }

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        Style style;
        style.refine(style_);
        LayoutId id = detail::request_canvas_layout(style, window, app);
        return {id, std::move(style)};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app)
    {
        if (!prepaint_) {
            util::fatal("a canvas is prepainted once");
        }
        PrepaintFn prepaint = std::move(*std::exchange(prepaint_, std::nullopt));
        return prepaint(bounds, window, app);
    }
    void paint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState& style, PaintState& prepainted,
               Window& window, App& app)
    {
        if (!paint_ || !prepainted) {
            util::fatal("a canvas is painted once, after its prepaint");
        }
        PaintFn paint = std::move(*std::exchange(paint_, std::nullopt));
        T value = std::move(*std::exchange(prepainted, std::nullopt));
        detail::paint_canvas(style, bounds, window, [&] { paint(bounds, std::move(value), window, app); });
    }

private:
    std::optional<PrepaintFn> prepaint_;
    std::optional<PaintFn> paint_;
    StyleRefinement style_;
};

// `canvas(prepaint, paint)`: prepaint(bounds, window, app) returns the value paint(bounds, value,
// window, app) receives.
template <typename P, typename F>
auto canvas(P prepaint, F paint)
{
    using T = std::invoke_result_t<P&, Bounds<Pixels>, Window&, App&>;
    return Canvas<T>(typename Canvas<T>::PrepaintFn(std::move(prepaint)), typename Canvas<T>::PaintFn(std::move(paint)));
}

}  // namespace vorn
