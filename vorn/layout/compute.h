#pragma once

#include <algorithm>
#include <optional>

#include "vorn/layout/layout_tree.h"

// The shared machinery of the layout algorithms: what one node is asked, resolving a style
// against its containing block, and the dispatch (with the cache) to block, flexbox and grid.
namespace vorn::layout::detail {

enum class RunMode : std::uint8_t {
    // Only the node's border-box size is wanted.
    ComputeSize,
    // The node's children are placed and laid out too.
    PerformLayout,
};

enum class SizingMode : std::uint8_t {
    // The size of the content alone: the node's own size, min and max styles are not applied.
    ContentSize,
    // The node's own styles apply.
    InherentSize,
};

struct LayoutInput {
    RunMode run_mode = RunMode::PerformLayout;
    SizingMode sizing_mode = SizingMode::InherentSize;
    // Border-box sizes the caller has already fixed.
    KnownSize known{};
    // The containing block's content size, for percentages.
    KnownSize parent_size{};
    // The room the node's margin box has.
    Size<Space> available{};
    // Known sizes the parent took from the content (an item its container did not stretch):
    // percentages of the node's children do not resolve against them, as they would not have
    // before the parent decided.
    Size<bool> content_sized{};
    // The border-box height the node's own aspect ratio gives it, when its content is measured to
    // see whether it reaches further: the content is laid out against that height (its percentages,
    // a grid's rows) and the size answered is how far it reaches.
    std::optional<float> ratio_height;
};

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
inline std::optional<float> maybe_sub(std::optional<float> v, float amount)
{
    return v ? std::optional<float>(std::max(*v - amount, 0.0f)) : std::nullopt;
}
inline Space space_sub(Space s, float amount)
{
    return s.is_definite() ? Space::definite(std::max(s.amount - amount, 0.0f)) : s;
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

// The content box the node's children resolve percentages against: the known content box, less
// a height only the content decided (a width, once known, is what percentages resolve against).
// Where the aspect ratio gave the height, percentages resolve against that height even when the
// content made the box taller: the content was measured against it.
inline KnownSize percentage_basis(KnownSize inner, LayoutInput const& input, BoxModel const& box,
                                  std::optional<float> ratio_height)
{
    if (input.content_sized.height && !box.size.height) {
        inner.height.reset();
    }
    if (ratio_height) {
        inner.height = std::max(*ratio_height - box.content_inset().height, 0.0f);
    }
    return inner;
}

// A box is a scroll container when either axis hides or scrolls its overflow (clip does not).
bool is_scroll_container(LayoutStyle const& style);
// Whether the box scrolls along one axis: that axis hides or scrolls, or stays visible beside an
// axis that does (visible cannot stay visible there).
bool scrolls_along(LayoutStyle const& style, bool horizontal);

// The offset of a box in the free space of its area by its own alignment, outside a flex line:
// flex-start and flex-end are the start and the end; baseline and stretch the start.
float self_offset(AlignItems align, float free);

class Computer {
public:
    Computer(LayoutTree& tree, MeasureLeaf measure) : tree_(tree), measure_(measure) {}

    LayoutTree& tree() { return tree_; }

    // The node's border-box size for the input, through its cache; in PerformLayout also lays
    // out its subtree.
    Size<float> compute(NodeIndex node, LayoutInput const& input);
    // Gives a node of `display: none` and its subtree zero size at the origin.
    void hide(NodeIndex node);
    // Places the absolutely positioned children of a node of the given border-box size.
    // `static_position` answers where a child with automatic insets goes.
    void layout_absolute_children(NodeIndex node, Size<float> node_size,
                                  runtime::FunctionRef<Point<float>(NodeIndex child, Size<float> child_size)> static_position);
    // Places one absolutely positioned child in its containing block (relative to the parent's
    // border box); `static_position` answers where it goes along an axis whose insets are auto.
    void layout_absolute(NodeIndex child, Bounds<float> containing_block,
                         runtime::FunctionRef<Point<float>(Size<float> child_size)> static_position);

    // The node's size when its content decides it: the fill-available rule for a definite width,
    // the content otherwise; clamped by the box's min and max in InherentSize mode.
    KnownSize outer_known_size(LayoutInput const& input, BoxModel const& box) const;
    // Fills in an unknown axis from the other through the node's aspect ratio (in InherentSize
    // mode). Where the ratio decides an axis whose size and minimum are auto (a percentage with
    // nothing to resolve against is not), the box is no smaller than its content there, lest the
    // content overflow it; a height so decided is put in `ratio_height`
    // (before the content raised it), for the percentages of the node's children.
    KnownSize with_aspect_ratio(NodeIndex node, LayoutInput const& input, BoxModel const& box, KnownSize known,
                                std::optional<float>& ratio_height);

private:
    Size<float> compute_uncached(NodeIndex node, LayoutInput const& input);
    Size<float> leaf(NodeIndex node, LayoutInput const& input);

    LayoutTree& tree_;
    MeasureLeaf measure_;
};

Size<float> block_layout(Computer& cx, NodeIndex node, LayoutInput const& input);
Size<float> flexbox_layout(Computer& cx, NodeIndex node, LayoutInput const& input);
Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input);

}  // namespace vorn::layout::detail
