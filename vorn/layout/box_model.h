#pragma once

#include <algorithm>
#include <optional>

#include "vorn/geometry/geometry.h"
#include "vorn/layout/layout_style.h"

// A node's own box (padding, border, margin, its size limits) resolved against its containing
// block, and the small arithmetic of optional sizes the layout algorithms share.
namespace vorn::layout {

using KnownSize = Size<std::optional<float>>;

namespace detail {

inline std::optional<float> maybe_min(std::optional<float> v, std::optional<float> limit)
{
    return v && limit ? std::optional<float>(std::min(*v, *limit)) : v;
}
inline std::optional<float> maybe_max(std::optional<float> v, std::optional<float> limit)
{
    return v && limit ? std::optional<float>(std::max(*v, *limit)) : v;
}
// The CSS clamp of a size by its min and max: the min wins when they cross.
inline float clamp_size(float v, std::optional<float> min, std::optional<float> max)
{
    if (max) {
        v = std::min(v, *max);
    }
    if (min) {
        v = std::max(v, *min);
    }
    return v;
}
inline std::optional<float> maybe_clamp(std::optional<float> v, std::optional<float> min, std::optional<float> max)
{
    return v ? std::optional<float>(clamp_size(*v, min, max)) : std::nullopt;
}

inline KnownSize resolve_size(Size<Dimension> const& s, KnownSize const& reference)
{
    return {s.width.resolve(reference.width), s.height.resolve(reference.height)};
}

// Fills in the missing axis of a size from the other one and the aspect ratio (width / height).
inline KnownSize apply_aspect_ratio(KnownSize s, std::optional<float> ratio)
{
    if (ratio && *ratio > 0.0f) {
        if (s.width && !s.height) {
            s.height = *s.width / *ratio;
        } else if (s.height && !s.width) {
            s.width = *s.height * *ratio;
        }
    }
    return s;
}

inline Edges<float> resolve_edges(Edges<LengthPercentage> const& e, std::optional<float> reference_width)
{
    return e.map([&](LengthPercentage l) { return l.resolve_or_zero(reference_width); });
}
// Margins: auto counts as zero here; the algorithms that give auto margins space ask separately.
inline Edges<float> resolve_margin(Edges<Dimension> const& e, std::optional<float> reference_width)
{
    return e.map([&](Dimension d) { return d.resolve(reference_width).value_or(0.0f); });
}
// How far a relatively positioned box is shifted from where its parent placed it: by its left inset
// (or back by its right one, which the left overrides) and by its top (or back by its bottom), in
// shares of its containing block; a share of an unknown height is no shift. Its place in the flow,
// and so its siblings, stay as they were.
inline Point<float> relative_shift(Position position, Edges<Dimension> const& inset, KnownSize const& block)
{
    if (position != Position::Relative) {
        return {};
    }
    auto shift = [](Dimension start, Dimension end, std::optional<float> reference) {
        if (std::optional<float> v = start.resolve(reference)) {
            return *v;
        }
        return -end.resolve(reference).value_or(0.0f);
    };
    return {shift(inset.left, inset.right, block.width), shift(inset.top, inset.bottom, block.height)};
}
inline float horizontal(Edges<float> const& e) { return e.left + e.right; }
inline float vertical(Edges<float> const& e) { return e.top + e.bottom; }
inline Size<float> sum_axes(Edges<float> const& e) { return {horizontal(e), vertical(e)}; }

// A node's own box as its style and its containing block give it.
struct BoxModel {
    Edges<float> padding_border{};
    Edges<float> margin{};
    // Room kept for scroll bars: across for a vertical scroller, down for a horizontal one.
    Size<float> scrollbar_gutter{};
    KnownSize size{};  // the style's size, resolved and clamped; none when auto
    Size<bool> size_from_ratio{};  // an axis of `size` the aspect ratio gave from the other
    KnownSize min_size{};
    KnownSize max_size{};

    Size<float> padding_border_sum() const { return sum_axes(padding_border); }
    // Content plus padding and border: what is added around the content box.
    Size<float> content_inset() const
    {
        return {horizontal(padding_border) + scrollbar_gutter.width, vertical(padding_border) + scrollbar_gutter.height};
    }
};

BoxModel resolve_box(LayoutStyle const& style, KnownSize const& parent_size);

// Whether the box's height, or a limit of it, is a percentage of its containing block's height.
bool height_is_percentage(LayoutStyle const& style);
// Whether the box's width, a limit of it, a margin, its padding or its border is a percentage of
// its containing block's width.
bool box_reads_containing_width(LayoutStyle const& style);
// Whether the box takes part in its parent's layout: it is shown and not absolutely positioned.
bool in_flow(LayoutStyle const& style);

}  // namespace detail
}  // namespace vorn::layout
