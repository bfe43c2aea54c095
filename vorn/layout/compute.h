#pragma once

#include <algorithm>
#include <limits>
#include <optional>

#include "vorn/layout/box_model.h"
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
    // Only the width is asked for (a size query whose caller reads nothing else): an algorithm may
    // answer as soon as the width is settled, with a NaN height.
    bool width_only = false;
};

// Whether a size query is answered by what is known: both sizes, or the width where only the
// width is asked for and no aspect ratio can move it afterwards.
inline bool size_answered(LayoutInput const& input, LayoutStyle const& style, KnownSize const& known)
{
    return input.run_mode == RunMode::ComputeSize && known.width &&
           (known.height || (input.width_only && !style.aspect_ratio));
}
inline Size<float> answer(KnownSize const& known)
{
    return {*known.width, known.height.value_or(std::numeric_limits<float>::quiet_NaN())};
}

inline std::optional<float> maybe_sub(std::optional<float> v, float amount)
{
    return v ? std::optional<float>(std::max(*v - amount, 0.0f)) : std::nullopt;
}
inline Space space_sub(Space s, float amount)
{
    return s.is_definite() ? Space::definite(std::max(s.amount - amount, 0.0f)) : s;
}

// The content box the node's children resolve percentages against: the known content box, less
// a height only the content decided (a width, once known, is what percentages resolve against).
// A flex item of a column whose height its content decides, flexed from a basis that could not
// resolve, counts as content-sized even with a height of its own: its height was not used.
// Where the aspect ratio gave the height, percentages resolve against that height even when the
// content made the box taller: the content was measured against it.
inline KnownSize percentage_basis(KnownSize inner, LayoutInput const& input, BoxModel const& box,
                                  std::optional<float> ratio_height)
{
    if (input.content_sized.height) {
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
// Whether the box's content overflows upwards, its scrolling starting from its bottom: a flex
// container whose lines or items run from the bottom up.
bool overflows_upwards(LayoutStyle const& style);

// The offset of a box in the free space of its area by its own alignment, outside a flex line:
// flex-start and flex-end are the start and the end; baseline and stretch the start.
float self_offset(AlignItems align, float free);

// Where an absolutely positioned box with automatic insets sits along an axis: a point, relative
// to its parent's border box, and how its margin box lies around that point (0 starting at it,
// 1/2 centred on it, 1 ending on it). The room it has runs from the point to the containing
// block's far side: the end for a box that starts at the point, both sides for a centred one.
struct StaticPosition {
    Point<float> point;
    Point<float> alignment;
};

class Computer {
public:
    Computer(LayoutTree& tree, MeasureLeaf measure) : tree_(tree), measure_(measure) {}

    LayoutTree& tree() { return tree_; }
    // Scratch memory of the algorithms' working lists: blocks freed by one node's pass serve the
    // next, so a pass does not go to the heap for its lists.
    std::pmr::memory_resource* scratch() { return tree_.scratch(); }

    // The node's border-box size for the input, through its cache; in PerformLayout also lays
    // out its subtree.
    Size<float> compute(NodeIndex node, LayoutInput const& input);
    // Gives a node of `display: none` and its subtree zero size at the origin.
    void hide(NodeIndex node);
    // Places the absolutely positioned children of a node of the given border-box size.
    // `static_position` answers where the margin box of a child with automatic insets goes (its
    // margins resolve against the containing block, not the content box).
    void layout_absolute_children(NodeIndex node, Size<float> node_size,
                                  runtime::FunctionRef<StaticPosition(NodeIndex child)> static_position);
    // Places one absolutely positioned child in its containing block (relative to the parent's
    // border box); `static_position` is where its margin box goes along an axis whose insets are
    // auto. An aligned child too tall for the room its insets leave is pulled back towards
    // `keep_within` (the containing block unless given), no further than the room's own edges.
    void layout_absolute(NodeIndex child, Bounds<float> containing_block, StaticPosition static_position,
                         std::optional<Bounds<float>> keep_within = std::nullopt);
    // Its last step: the child of the size laid out goes where its insets and margins (auto ones
    // shared out) put it, an aligned one shifted within the room.
    void place_absolute(NodeIndex child, Bounds<float> containing_block, StaticPosition static_position,
                        std::optional<Bounds<float>> keep_within, Edges<std::optional<float>> insets, Edges<float> margin,
                        Size<float> size);

    // The node's size when its content decides it: the fill-available rule for a definite width,
    // the content otherwise; clamped by the box's min and max in InherentSize mode.
    KnownSize outer_known_size(LayoutInput const& input, BoxModel const& box) const
    {
        // Asked of every node many times a pass, mostly with nothing to fill in: inline.
        KnownSize known = input.known;
        if (input.sizing_mode == SizingMode::InherentSize) {
            fill_from_style(input, box, known);
        }
        return known;
    }
    // Fills in an unknown axis from the other through the node's aspect ratio (in InherentSize
    // mode). Where the ratio decides an axis whose size and minimum are auto (a percentage height
    // with nothing to resolve against is not; such a width is), the box is no smaller than its
    // content there, lest the content overflow it; a height so decided is put in `ratio_height`
    // (before the content raised it), for the percentages of the node's children.
    KnownSize with_aspect_ratio(NodeIndex node, LayoutInput const& input, BoxModel const& box, KnownSize known,
                                std::optional<float>& ratio_height)
    {
        // Most boxes have no ratio; the work for those that have lives out of line.
        if (!tree_.facts(node).aspect_ratio || input.sizing_mode != SizingMode::InherentSize) {
            return known;
        }
        return through_aspect_ratio(node, input, box, known, ratio_height);
    }

    // Whether the node's width never follows its height: asked for its width alone, it answers the
    // same whatever it is told of the height.
    bool width_reads_no_height(NodeIndex node) const;
    // Whether the node's last full layout had the same inputs along the width as `input`: the
    // width known, the room across, the containing block's width and the sizing mode.
    bool laid_out_at_same_width(NodeIndex node, LayoutInput const& input) const;

private:
    static void fill_from_style(LayoutInput const& input, BoxModel const& box, KnownSize& known);
    KnownSize through_aspect_ratio(NodeIndex node, LayoutInput const& input, BoxModel const& box, KnownSize known,
                                   std::optional<float>& ratio_height);
    // `compute` once the query is in the form its answers are remembered under.
    Size<float> compute_as_asked(NodeIndex node, LayoutInput const& input);
    Size<float> compute_uncached(NodeIndex node, LayoutInput const& input);
    Size<float> leaf(NodeIndex node, LayoutInput const& input);

    LayoutTree& tree_;
    MeasureLeaf measure_;
};

Size<float> block_layout(Computer& cx, NodeIndex node, LayoutInput const& input);
Size<float> flexbox_layout(Computer& cx, NodeIndex node, LayoutInput const& input);
// Whether the flex container settles its width, when only that is asked, without reading anything
// of its height: the known height, the room down, the ratio's height or a height from the content.
bool flex_width_reads_no_height(LayoutStyle const& style);
// Whether the flex container is a wrapping column, whose lines break at the width it is laid out in.
bool flex_wraps_columns(LayoutStyle const& style);
Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input);

}  // namespace vorn::layout::detail
