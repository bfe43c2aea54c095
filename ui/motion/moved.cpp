// The element drawn at a pose.

#include "ui/motion/moved.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace ui::motion {

// Passes layout, prepaint and paint on to the one child, changing only where and how it is drawn.
// Layout hands back the child's own layout id, so a pose does not affect it. Prepaint shifts the
// child, and paint adds the same offset to the scale anchor.
std::pair<vorn::LayoutId, Moved::LayoutState> Moved::request_layout(vorn::GlobalElementId const*, vorn::Window& window,
                                                                     vorn::App& app)
{
    return {element.request_layout(window, app), {}};
}

Moved::PaintState Moved::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&,
                                  vorn::Window& window, vorn::App& app)
{
    if (pose.offset == 0.0f) {
        element.prepaint(window, app);
        return {};
    }
    // Added to the offset already in force, so enclosing shifts still count. The pop below must
    // follow, or elements prepainted later would shift too.
    window.push_element_offset(window.element_offset() + vorn::Point<vorn::Pixels>{vorn::px(0), vorn::px(pose.offset)});
    element.prepaint(window, app);
    window.pop_element_offset();
    return {};
}

void Moved::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState&,
                  vorn::Window& window, vorn::App& app)
{
    window.with_element_opacity(pose.opacity, [&] {
        if (pose.scale == 1.0f) {
            element.paint(window, app);
            return;
        }
        // The bounds are the child's as laid out; prepaint placed it `offset` lower.
        vorn::Point<float> const f = origin_fractions(pose.origin);
        float const s = window.scale_factor();
        // The scene takes scaled pixels, hence the window's factor. With a top of 100, an offset
        // of 10, a height of 40, origin `Bottom` and factor 2, the anchor's y is (100 + 10 + 40) *
        // 2 = 300.
        vorn::Point<vorn::ScaledPixels> const anchor{
            vorn::ScaledPixels((bounds.origin.x.value + f.x * bounds.size.width.value) * s),
            vorn::ScaledPixels((bounds.origin.y.value + pose.offset + f.y * bounds.size.height.value) * s)};
        window.scene().push_scale(anchor, pose.scale);
        element.paint(window, app);
        window.scene().pop_scale();
    });
}

}  // namespace ui::motion
