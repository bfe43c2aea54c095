// Resolving a node's own box against its containing block.

#include "vorn/layout/box_model.h"

namespace vorn::layout::detail {

BoxModel resolve_box(LayoutStyle const& style, KnownSize const& parent_size)
{
    BoxModel box;
    Edges<float> padding = resolve_edges(style.padding, parent_size.width);
    Edges<float> border = resolve_edges(style.border, parent_size.width);
    box.padding_border = {padding.top + border.top, padding.right + border.right, padding.bottom + border.bottom,
                          padding.left + border.left};
    box.margin = resolve_margin(style.margin, parent_size.width);
    box.scrollbar_gutter = {style.overflow.y == Overflow::Scroll ? style.scrollbar_width : 0.0f,
                            style.overflow.x == Overflow::Scroll ? style.scrollbar_width : 0.0f};
    // Most boxes set no size, limit or ratio: nothing below would change what is already here.
    auto is_auto = [](Size<Dimension> const& s) { return s.width.is_auto() && s.height.is_auto(); };
    if (is_auto(style.size) && is_auto(style.min_size) && is_auto(style.max_size) && !style.aspect_ratio) {
        return box;
    }
    Size<float> floor = box.content_inset();
    box.min_size = resolve_size(style.min_size, parent_size);
    box.max_size = resolve_size(style.max_size, parent_size);
    // A set size is clamped first; the other axis then follows it through the aspect ratio.
    KnownSize size = resolve_size(style.size, parent_size);
    auto clamp_axes = [&](KnownSize s) {
        return KnownSize{maybe_max(maybe_clamp(s.width, box.min_size.width, box.max_size.width), floor.width),
                         maybe_max(maybe_clamp(s.height, box.min_size.height, box.max_size.height), floor.height)};
    };
    KnownSize clamped = clamp_axes(size);
    KnownSize ratioed = apply_aspect_ratio(clamped, style.aspect_ratio);
    box.size_from_ratio = {!clamped.width && ratioed.width, !clamped.height && ratioed.height};
    box.size = clamp_axes(ratioed);
    // With a ratio and neither size set, the least height (the set minimum, else padding and
    // border) holds the width through the ratio where the content alone would be narrower, and a
    // maximum height caps the width the same way.
    if (style.aspect_ratio && *style.aspect_ratio > 0.0f && !box.size.width && !box.size.height) {
        if (box.max_size.height) {
            // The minimum wins where the two cross, here as anywhere.
            float most_height = std::max({*box.max_size.height, box.min_size.height.value_or(0.0f), floor.height});
            float carried = std::max(most_height * *style.aspect_ratio, floor.width);
            box.max_size.width = std::min(box.max_size.width.value_or(carried), carried);
        }
        float least_height = std::max(box.min_size.height.value_or(0.0f), floor.height);
        if (least_height > 0.0f) {
            float carried = maybe_min(least_height * *style.aspect_ratio, box.max_size.width).value();
            box.min_size.width = std::max(box.min_size.width.value_or(0.0f), carried);
        }
    }
    return box;
}

bool box_reads_containing_width(LayoutStyle const& style)
{
    auto percent = [](Dimension d) { return d.kind == Dimension::Kind::Percent; };
    Edges<LengthPercentage> const& p = style.padding;
    Edges<Dimension> const& m = style.margin;
    return percent(style.size.width) || percent(style.min_size.width) || percent(style.max_size.width) ||
           percent(m.top) || percent(m.right) || percent(m.bottom) || percent(m.left) || p.top.percent ||
           p.right.percent || p.bottom.percent || p.left.percent || style.border.top.percent ||
           style.border.right.percent || style.border.bottom.percent || style.border.left.percent;
}

bool height_is_percentage(LayoutStyle const& style)
{
    auto percent = [](Dimension d) { return d.kind == Dimension::Kind::Percent; };
    return percent(style.size.height) || percent(style.min_size.height) || percent(style.max_size.height);
}

bool in_flow(LayoutStyle const& style)
{
    return style.display != Display::None && style.position != Position::Absolute;
}

}  // namespace vorn::layout::detail
