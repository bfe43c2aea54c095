// The canvas element's layout and paint through its creator's two callbacks.

#include "vorn/elements/canvas.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn::detail {

// Lays out and paints the canvas box independently of the callbacks' value type. The layout node
// has no children, so what the content draws cannot influence its size. Painting receives the same
// style that layout used and runs the content between the box's decorations.
LayoutId request_canvas_layout(Style const& style, Window& window, App& app)
{
    return window.request_layout(style, {}, app);
}

void paint_canvas(Style const& style, Bounds<Pixels> bounds, Window& window, FunctionRef<void()> content)
{
    Pixels const rem = window.rem_size();
    // Shadows, background and border share these clamped radii, so their corners line up.
    Corners<Pixels> const radii =
        clamp_radii_for_quad_size(style.corner_radii.map([&](AbsoluteLength r) { return r.to_pixels(rem); }), bounds.size);
    window.paint_drop_shadows(bounds, radii, style.box_shadow);
    if (style.background && !style.background->is_transparent()) {
        window.paint_quad(PaintQuad{.background = *style.background, .bounds = bounds, .corner_radii = radii});
    }
    // Painted after the background, which would otherwise cover them.
    window.paint_inset_shadows(bounds, radii, style.box_shadow);
    content();
    Edges<Pixels> const widths = style.border_widths.map([&](AbsoluteLength w) { return w.to_pixels(rem); });
    bool const any_border = widths.top.value != 0.0f || widths.right.value != 0.0f || widths.bottom.value != 0.0f ||
                            widths.left.value != 0.0f;
    // A separate quad after the content, so that drawing which reaches the edge does not hide the
    // border.
    if (style.border_color && !style.border_color->is_transparent() && any_border) {
        window.paint_quad(PaintQuad{.border_style = style.border_style,
                                    .bounds = bounds,
                                    .corner_radii = radii,
                                    .border_widths = widths,
                                    .border_color = *style.border_color});
    }
}

}  // namespace vorn::detail
