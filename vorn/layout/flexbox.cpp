#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "vorn/layout/compute.h"

// The flexbox layout algorithm of CSS Flexible Box Layout, section 9, over border-box sizes.
// Baseline alignment is taken as flex-start: the facility knows no text baselines.
namespace vorn::layout::detail {

namespace {

// Reads and writes sizes, points and edges along the container's main and cross axes. The
// direction is a constant of the algorithm's instance: every step reads an axis of each item many
// times a pass, and a choice made at run time at each read costs more than the read.
template <bool Row>
struct Axes {
    static constexpr bool row = Row;

    template <typename T>
    T& main(Size<T>& s) const { return row ? s.width : s.height; }
    template <typename T>
    T const& main(Size<T> const& s) const { return row ? s.width : s.height; }
    template <typename T>
    T& cross(Size<T>& s) const { return row ? s.height : s.width; }
    template <typename T>
    T const& cross(Size<T> const& s) const { return row ? s.height : s.width; }
    template <typename T>
    Size<T> size(T main, T cross) const { return row ? Size<T>{main, cross} : Size<T>{cross, main}; }
    template <typename T>
    T& main(Point<T>& p) const { return row ? p.x : p.y; }
    template <typename T>
    T& cross(Point<T>& p) const { return row ? p.y : p.x; }
    template <typename T>
    T main_start(Edges<T> const& e) const { return row ? e.left : e.top; }
    template <typename T>
    T main_end(Edges<T> const& e) const { return row ? e.right : e.bottom; }
    template <typename T>
    T cross_start(Edges<T> const& e) const { return row ? e.top : e.left; }
    template <typename T>
    T cross_end(Edges<T> const& e) const { return row ? e.bottom : e.right; }
    float main_sum(Edges<float> const& e) const { return main_start(e) + main_end(e); }
    float cross_sum(Edges<float> const& e) const { return cross_start(e) + cross_end(e); }
};

struct FlexItem {
    // Built in place from the child's box, each field once: a container makes its items on every
    // pass over its children.
    FlexItem(LayoutTree const& tree, NodeIndex child, KnownSize const& percent_basis)
        : node(child), box(tree.box(child, percent_basis))
    {
    }

    NodeIndex node = no_node;
    BoxModel box;
    // The cross size is auto in the style (a percentage that cannot resolve is not auto).
    bool auto_cross = true;
    Edges<bool> margin_auto{};
    AlignItems align = AlignItems::Stretch;
    float grow = 0.0f;
    float shrink = 1.0f;
    // What the algorithm reads of the item's style after collecting it, copied here once: the
    // style lies in the child's node, a subtree away, which laying out that subtree pushes out of
    // the cache between one read and the next.
    float ratio = 0.0f;  // the aspect ratio where it is positive, else none (0)
    Dimension basis_style{};
    Dimension main_style{};  // the style's size along the main axis
    // The style's minimum along the main axis is auto and the item does not scroll along it: the
    // automatic minimum applies.
    bool automatic_minimum = false;
    bool wrapping_flex = false;  // the item is a flex container that wraps

    float flex_basis = 0.0f;  // border box
    float min_main = 0.0f;    // used minimum, the automatic one included
    // The automatic minimum is measured only when something needs it: a content-based basis is
    // never below it (but for a wrapping container's), so only shrinking can reach it.
    bool min_pending = false;
    // The cross size known before flexing: set, or stretched to a single line's.
    std::optional<float> cross_known;
    // The cross size the main size is measured at: the known one, else for an item of a column
    // its width fitted to the room.
    std::optional<float> measure_cross;
    std::optional<float> max_main;
    float hypothetical_main = 0.0f;
    float target_main = 0.0f;
    bool frozen = false;
    float violation = 0.0f;

    float hypothetical_cross = 0.0f;
    // A column item's width its content decides: its min- and max-content widths, which it is
    // fitted between once its line's width is known.
    std::optional<std::pair<float, float>> content_widths;
    float target_cross = 0.0f;
    bool content_cross = false;  // the cross size came from the content, not from stretching
    bool content_basis = false;  // the flex basis came from the content
    // The flex basis was a size (the basis style or the main size), not `content` that a ratio
    // or the content then gave.
    bool sized_basis = false;
    Point<float> offset{};  // main and cross offsets within the line, margins included
};

// Far below a device pixel, far above the rounding of sums of sizes of a few thousand pixels.
constexpr float line_tolerance = 1.0f / 1024.0f;

struct FlexLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float cross = 0.0f;
    float cross_offset = 0.0f;
};

// Where the leftover space of one line (or of the lines together) goes: before the first item and
// between neighbours.
struct Distribution {
    float before = 0.0f;
    float between = 0.0f;
};

Distribution distribute(AlignContent mode, float free, std::size_t count, bool reverse)
{
    // `Start` and `End` are physical; the flex- values follow the (possibly reversed) flow.
    switch (mode) {
    case AlignContent::Start: return {reverse ? free : 0.0f, 0.0f};
    case AlignContent::End: return {reverse ? 0.0f : free, 0.0f};
    case AlignContent::FlexStart:
    case AlignContent::Stretch: return {0.0f, 0.0f};
    case AlignContent::FlexEnd: return {free, 0.0f};
    case AlignContent::Center: return {free / 2.0f, 0.0f};
    case AlignContent::SpaceBetween:
        if (free <= 0.0f || count < 2) {
            return {0.0f, 0.0f};
        }
        return {0.0f, free / static_cast<float>(count - 1)};
    // The spaced values fall back to safe centring: an overflow sits at the container's start,
    // which is the flow's end when the flow is reversed.
    case AlignContent::SpaceAround:
        if (free <= 0.0f || count == 0) {
            return {reverse ? free : 0.0f, 0.0f};
        }
        return {free / static_cast<float>(count) / 2.0f, free / static_cast<float>(count)};
    case AlignContent::SpaceEvenly:
        if (free <= 0.0f || count == 0) {
            return {reverse ? free : 0.0f, 0.0f};
        }
        return {free / static_cast<float>(count + 1), free / static_cast<float>(count + 1)};
    }
    return {};
}

// The offset of an item in its line's cross space by its alignment.
float align_offset(AlignItems align, float free, bool wrap_reverse)
{
    switch (align) {
    case AlignItems::Start: return 0.0f;
    case AlignItems::End: return free;
    case AlignItems::FlexStart:
    case AlignItems::Baseline:
    case AlignItems::Stretch: return wrap_reverse ? free : 0.0f;
    case AlignItems::FlexEnd: return wrap_reverse ? 0.0f : free;
    case AlignItems::Center: return free / 2.0f;
    }
    return 0.0f;
}

template <bool Row>
class FlexAlgorithm {
public:
    FlexAlgorithm(Computer& cx, NodeIndex node, LayoutInput const& input)
        : cx_(cx), tree_(cx.tree()), node_(node), input_(input), style_(tree_.style(node)), items_(cx.scratch()),
          lines_(cx.scratch())
    {
        reverse_ = style_.flex_direction == FlexDirection::RowReverse ||
                   style_.flex_direction == FlexDirection::ColumnReverse;
        wrap_ = style_.flex_wrap != FlexWrap::NoWrap;
        wrap_reverse_ = style_.flex_wrap == FlexWrap::WrapReverse;
    }

    Size<float> run();

private:
    void collect_items();
    // A row laid out again at the width it had, whose items' widths never read a height, needs
    // its items laid out down it alone: their widths and places along it are those of its last
    // layout, which `keep_main_layout` takes back.
    bool main_layout_kept() const;
    void keep_main_layout();
    void determine_flex_base_sizes();
    void collect_lines();
    float content_main_size();
    float main_contribution(FlexItem& item, Space::Kind constraint);
    void resolve_flexible_lengths(FlexLine const& line);
    void determine_cross_sizes();
    void align_lines(float inner_cross, float lines_cross);
    void size_items_across();
    void align_main(FlexLine const& line);
    void align_cross();
    void place_items(Size<float> size);
    bool main_from_content(FlexItem const& item) const;
    // A cross size within the item's limits, and no less than its padding and border.
    float clamped_cross(FlexItem const& item, float cross) const;
    // The main size a cross size gives through the ratio, width over height.
    float main_through_ratio(float cross, float ratio) const { return axes_.row ? cross * ratio : cross / ratio; }
    // A ratio item's main size from its content, within what its cross size's limits (a maximum;
    // a minimum, else its padding and border) give through the ratio: beyond them the box would
    // break its ratio.
    float within_cross_limits(FlexItem const& item, float main, float ratio) const;
    bool stretches(FlexItem const& item) const;
    // A ratio item of a row whose height only its content decides, or of a wrapping row, whose
    // lines' heights their items decide: stretched to the height it already has, it keeps the
    // layout it had.
    bool keeps_ratio_layout_when_stretched(FlexItem const& item) const;
    StaticPosition absolute_static_position(NodeIndex child, Size<float> size);

    // `ratio_height`: the height the item's ratio gives, which its content is laid out against.
    float measure_main(FlexItem const& item, Space main_space, std::optional<float> cross_known,
                       std::optional<float> ratio_height = std::nullopt);
    void resolve_automatic_minimum(FlexItem& item);
    std::optional<float> stretched_cross_known(FlexItem const& item) const;
    std::optional<float> cross_before_flexing(FlexItem const& item);
    // The width an item of a column is fitted to in the room; `as_if_auto` fits its content as if
    // both its sizes were auto, within its own width limits.
    float fitted_width(FlexItem const& item, bool as_if_auto);
    float column_content_width();

    Computer& cx_;
    LayoutTree& tree_;
    NodeIndex node_;
    LayoutInput input_;
    LayoutStyle const& style_;
    static constexpr Axes<Row> axes_{};
    bool reverse_ = false;
    bool wrap_ = false;
    bool wrap_reverse_ = false;

    BoxModel box_;
    // The border-box height the container's ratio gives it before its content made it taller.
    std::optional<float> ratio_height_;
    KnownSize inner_{};   // the content box, as far as known
    // The content box as the container's own style and its parent fixed it: what percentages of
    // the items resolve against, even after the content decided the rest.
    KnownSize percent_basis_{};
    Size<Space> room_{};  // the room the items have
    float main_gap_ = 0.0f;
    float cross_gap_ = 0.0f;
    bool main_kept_ = false;
    std::pmr::vector<FlexItem> items_;
    std::pmr::vector<FlexLine> lines_;
};

template <bool Row>
float FlexAlgorithm<Row>::measure_main(FlexItem const& item, Space main_space, std::optional<float> cross_known,
                                       std::optional<float> ratio_height)
{
    KnownSize known = axes_.template size<std::optional<float>>(std::nullopt, cross_known);
    Size<Space> room = axes_.size(main_space, axes_.cross(room_));
    // A column measures an item's height as if its own height were not known yet: the item's
    // percentages of it (its height and limits) do not bound the content measured, so a wrapping
    // column item puts every item on one line, and only its hypothetical size is clamped to them
    // (as the browser has it).
    KnownSize basis = percent_basis_;
    if (!axes_.row) {
        basis.height.reset();
    }
    return axes_.main(cx_.compute(
        item.node, {RunMode::ComputeSize, SizingMode::ContentSize, known, basis, room, {}, ratio_height, axes_.row}));
}

template <bool Row>
std::optional<float> FlexAlgorithm<Row>::stretched_cross_known(FlexItem const& item) const
{
    // A cross size the ratio derived from the style's main size is not known before flexing.
    std::optional<float> cross = axes_.cross(item.box.size);
    if (axes_.cross(item.box.size_from_ratio)) {
        cross.reset();
    }
    if (cross || !item.auto_cross) {
        return cross;
    }
    std::optional<float> container_cross = axes_.cross(percent_basis_);
    bool auto_margin = axes_.cross_start(item.margin_auto) || axes_.cross_end(item.margin_auto);
    if (!wrap_ && container_cross && item.align == AlignItems::Stretch && !auto_margin) {
        float stretched = *container_cross - axes_.cross_sum(item.box.margin);
        return clamped_cross(item, stretched);
    }
    return std::nullopt;
}

template <bool Row>
std::optional<float> FlexAlgorithm<Row>::cross_before_flexing(FlexItem const& item)
{
    std::optional<float> cross = item.cross_known;
    if (cross || axes_.row) {
        return cross;
    }
    return fitted_width(item, false);
}

template <bool Row>
float FlexAlgorithm<Row>::fitted_width(FlexItem const& item, bool as_if_auto)
{
    // A box's width is settled before its height: an unstretched item of a column takes its
    // width fitted to the container's room before its height is measured, and its content's
    // percentages resolve against that width. A height of its own that its flex basis passes
    // over is not one its content is sized against.
    bool height_passed_over = item.basis_style.kind == Dimension::Kind::Percent &&
                              !item.basis_style.resolve(axes_.main(percent_basis_)) && !item.main_style.is_auto();
    SizingMode const mode = as_if_auto ? SizingMode::ContentSize : SizingMode::InherentSize;
    auto width_for = [&](Space space) {
        float width = cx_.compute(item.node, {RunMode::ComputeSize, mode, {}, percent_basis_, {space, room_.height},
                                              {false, height_passed_over}, std::nullopt, true})
                          .width;
        if (as_if_auto) {
            width = std::max(clamp_size(width, item.box.min_size.width, item.box.max_size.width),
                             item.box.content_inset().width);
        }
        return width;
    };
    Space room = room_.width;
    if (room.kind == Space::Kind::MinContent) {
        return width_for(Space::min_content());
    }
    float widest = width_for(Space::max_content());
    float fit = room.amount - horizontal(item.box.margin);
    return !room.is_definite() || widest <= fit ? widest : std::max(width_for(Space::min_content()), fit);
}

template <bool Row>
float FlexAlgorithm<Row>::column_content_width()
{
    // As wide as its widest item; at its narrowest a wrapping column is that too, each item in a
    // column of its own. The items' percentage heights resolve against a height the column has.
    KnownSize const basis{std::nullopt, percent_basis_.height};
    auto widest_item = [&](Space space) {
        float widest = 0.0f;
        for (NodeIndex child : tree_.children(node_)) {
            NodeFacts const& facts = tree_.facts(child);
            if (facts.display == Display::None || facts.position == Position::Absolute) {
                continue;
            }
            std::optional<BoxModel> resolved;
            float margins = horizontal(tree_.box(child, {}, resolved).margin);
            widest = std::max(widest, cx_.compute(child, {RunMode::ComputeSize, SizingMode::InherentSize, {}, basis,
                                                          {space, Space::max_content()},
                                                          {}, std::nullopt, true})
                                              .width +
                                          margins);
        }
        return widest;
    };
    Space room = room_.width;
    if (room.kind == Space::Kind::MinContent) {
        return widest_item(Space::min_content());
    }
    float widest = widest_item(Space::max_content());
    if (room.is_definite() && widest > room.amount) {
        return std::max(widest_item(Space::min_content()), room.amount);
    }
    return widest;
}

template <bool Row>
void FlexAlgorithm<Row>::collect_items()
{
    items_.reserve(tree_.children(node_).size());
    for (NodeIndex child : tree_.children(node_)) {
        NodeFacts const& facts = tree_.facts(child);
        if (facts.display == Display::None) {
            cx_.hide(child);
            continue;
        }
        if (facts.position == Position::Absolute) {
            continue;
        }
        FlexItem& item = items_.emplace_back(tree_, child, percent_basis_);
        // The limits a box carries across its ratio from its height's bound its content's size
        // (the flex basis and the automatic minimum take them in), not a flexed or stretched
        // width: the item keeps only its own. Without a ratio its limits are its own.
        if (facts.aspect_ratio) {
            LayoutStyle const& style = tree_.style(child);
            item.box.max_size.width = style.max_size.width.resolve(percent_basis_.width);
            item.box.min_size.width = style.min_size.width.resolve(percent_basis_.width);
        }
        item.margin_auto = facts.margin_auto;
        item.auto_cross = axes_.cross(facts.size).is_auto();
        item.align = facts.align_self.value_or(style_.align_items.value_or(AlignItems::Stretch));
        item.grow = facts.flex_grow;
        item.shrink = facts.flex_shrink;
        item.ratio = facts.aspect_ratio && *facts.aspect_ratio > 0.0f ? *facts.aspect_ratio : 0.0f;
        item.basis_style = facts.flex_basis;
        item.main_style = axes_.main(facts.size);
        item.automatic_minimum = axes_.main(facts.automatic_minimum);
        item.wrapping_flex = facts.wrapping_flex;
    }
}

template <bool Row>
bool FlexAlgorithm<Row>::main_layout_kept() const
{
    // A height that a child's percentage reads, or a ratio, would carry a change of height into
    // the widths. A wrapping row is left to the whole algorithm, which finds its lines.
    if (input_.run_mode != RunMode::PerformLayout || !axes_.row || wrap_ || style_.aspect_ratio ||
        tree_.children_read_height(node_) || !cx_.laid_out_at_same_width(node_, input_)) {
        return false;
    }
    for (FlexItem const& item : items_) {
        // An item whose last layout was not its place in this row (none, or as a root of its own)
        // has no width to keep.
        CacheEntry const* last = tree_.final_layout(item.node);
        if (!last || std::isnan(last->known.width) || !cx_.width_reads_no_height(item.node)) {
            return false;
        }
    }
    return true;
}

template <bool Row>
void FlexAlgorithm<Row>::keep_main_layout()
{
    main_kept_ = true;
    for (FlexItem& item : items_) {
        // What flexing would give again: the width each item was laid out at.
        item.target_main = tree_.final_layout(item.node)->known.width;
        item.cross_known = stretched_cross_known(item);
    }
    lines_.clear();
    lines_.push_back({0, items_.size()});
}

template <bool Row>
void FlexAlgorithm<Row>::determine_flex_base_sizes()
{
    for (FlexItem& item : items_) {
        float floor = axes_.main(item.box.content_inset());
        std::optional<float> cross_known = stretched_cross_known(item);
        item.cross_known = cross_known;
        item.measure_cross = cross_before_flexing(item);

        // The flex basis: the basis style, else the main size, else the content.
        std::optional<float> basis = item.basis_style.resolve(axes_.main(percent_basis_));
        // A percentage of a main size that is not known yet, or that only the content decided,
        // counts as `content`: the item's own main size is passed over too.
        bool percent_of_unknown = item.basis_style.kind == Dimension::Kind::Percent && !basis;
        if (!basis && !percent_of_unknown) {
            // A set main size is the basis as set: the item's own limits bound its hypothetical
            // size, while free space and shrinking are reckoned from the basis.
            std::optional<float> set = item.main_style.resolve(axes_.main(percent_basis_));
            basis = set && !axes_.main(item.box.size_from_ratio) ? set : axes_.main(item.box.size);
            // A main size the ratio gives from a set cross size is the basis before the main
            // axis's own limits clamp it, as a set one is.
            if (axes_.main(item.box.size_from_ratio) && item.ratio > 0.0f) {
                float cross = *axes_.cross(item.box.size);
                basis = main_through_ratio(cross, item.ratio);
            }
        }
        // Else the ratio gives it from the cross size: set or stretched, or in a column the width
        // the item fits to. A height its basis passes over gives no width through the ratio to
        // flex from (though the width the item asks of the column still follows it): the basis
        // is the ratio's height of the width its content is fitted to, as if both sizes were auto.
        bool passed_over_height = percent_of_unknown && !item.main_style.is_auto();
        std::optional<float> ratio_cross = item.measure_cross;
        if (axes_.row) {
            ratio_cross = cross_known;
        } else if (passed_over_height && !cross_known && axes_.cross(item.box.size_from_ratio)) {
            ratio_cross = fitted_width(item, true);
        } else if (!cross_known && item.ratio > 0.0f && item.main_style.is_auto() &&
                   tree_.style(item.node).min_size.height.kind == Dimension::Kind::Percent) {
            // A percentage minimum height is a cycle while the width is fitted to the content: it
            // carries no width across the ratio there, so the basis is the ratio's height of the
            // content's width, and the minimum only bounds the hypothetical size. A set minimum
            // does carry its width, as the box model has it.
            ratio_cross = fitted_width(item, true);
        }
        item.sized_basis = basis.has_value();
        if (!basis && item.ratio > 0.0f && ratio_cross) {
            basis = main_through_ratio(*ratio_cross, item.ratio);
        }
        bool content_basis = !basis;
        item.content_basis = content_basis;
        if (!basis) {
            Space space = axes_.main(room_).kind == Space::Kind::MinContent ? Space::min_content() : Space::max_content();
            basis = measure_main(item, space, item.measure_cross);
            if (item.ratio > 0.0f) {
                basis = within_cross_limits(item, *basis, item.ratio);
            }
        }
        item.flex_basis = std::max(*basis, floor);

        // The used minimum: a set minimum, else for items that do not scroll the automatic
        // minimum, the smaller of the set size and the narrowest the content allows. A percentage
        // with nothing to resolve against is no minimum at all, not the automatic one. A minimum
        // the box carried across its ratio is a floor the automatic minimum may still raise.
        item.max_main = axes_.main(item.box.max_size);
        item.min_main = axes_.main(item.box.min_size).value_or(0.0f);
        if (item.automatic_minimum) {
            item.min_pending = true;
            // A wrapping flex container is the exception: at its narrowest it is as wide as its
            // widest item, which its items' flex bases do not bound as they bound its content basis.
            if (!content_basis || item.wrapping_flex) {
                resolve_automatic_minimum(item);
            }
        }
        item.min_main = std::max(item.min_main, floor);
        item.hypothetical_main = std::max(clamp_size(item.flex_basis, item.min_main, item.max_main), floor);
    }
}

template <bool Row>
void FlexAlgorithm<Row>::resolve_automatic_minimum(FlexItem& item)
{
    if (!item.min_pending) {
        return;
    }
    item.min_pending = false;
    float const ratio = item.ratio;
    // A height set as a percentage of a height not known is no size, yet it is not auto either:
    // the content raises a ratio's height only under an auto height, so in a column such an
    // item's least height is the ratio's height from the width it fits to, or has.
    bool ratio_height_holds = !axes_.row && ratio > 0.0f && !item.main_style.is_auto() &&
                              (!axes_.main(item.box.size) || axes_.main(item.box.size_from_ratio)) &&
                              item.measure_cross;
    // Heights have no narrower min-content form: the content's height is its minimum. It is
    // measured as if the item's own height were auto, which flexing may change: a width its
    // ratio carries from that height is not one the content is laid out in, only the width the
    // content is fitted to. So too for a width that follows a set height through the content (a
    // grid or row holding a ratio item): fitted at that height, the content would be as tall
    // again and the item could never shrink below it.
    std::optional<float> specified = axes_.main(item.box.size);
    bool own_main = specified && !axes_.main(item.box.size_from_ratio);
    std::optional<float> content_cross = item.measure_cross;
    if (!axes_.row && !item.cross_known &&
        ((ratio > 0.0f && axes_.cross(item.box.size_from_ratio)) || (own_main && !cx_.width_reads_no_height(item.node)))) {
        content_cross = fitted_width(item, true);
    }
    // In a column, a wrapping column breaks its lines at the height its ratio gives from its
    // width before flexing (the width it is stretched to, else the one its content is fitted to),
    // as it does where that ratio gives its own height: its least height is then its tallest line,
    // not all its items on one.
    std::optional<float> content_ratio_height;
    std::optional<float> width_before_flexing = item.cross_known ? item.cross_known : content_cross;
    if (!axes_.row && ratio > 0.0f && width_before_flexing && item.main_style.is_auto() &&
        flex_wraps_columns(tree_.style(item.node))) {
        content_ratio_height = main_through_ratio(*width_before_flexing, ratio);
    }
    float content_min = ratio_height_holds ? *item.measure_cross / ratio
                                           : measure_main(item, axes_.row ? Space::min_content() : Space::max_content(),
                                                          content_cross, content_ratio_height);
    // With a ratio and a known cross size, the narrowest the item can be is what the ratio
    // gives, or its content where that is more. A height the item is stretched to in a row whose
    // own height only its content decided is not definite (css-flexbox 9.8): with a width of its
    // own the ratio gives nothing from it.
    bool own_cross = axes_.cross(item.box.size) && !axes_.cross(item.box.size_from_ratio);
    bool indefinite_stretch = axes_.row && !own_cross && !axes_.cross(percent_basis_);
    if (ratio > 0.0f && item.cross_known && !(own_main && indefinite_stretch)) {
        content_min = std::max(content_min, main_through_ratio(*item.cross_known, ratio));
    } else if (ratio > 0.0f && !axes_.row && !ratio_height_holds) {
        // Without a definite width, an item of a column is as tall as the ratio makes the width
        // its content is fitted to in the room.
        float narrowest = cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::ContentSize, {}, percent_basis_,
                                                  {Space::min_content(), room_.height}, {}, std::nullopt, true})
                              .width;
        if (item.measure_cross && !axes_.main(item.box.size)) {
            narrowest = std::max(narrowest, *item.measure_cross);
        } else if (content_cross && axes_.cross(item.box.size_from_ratio)) {
            // The width the ratio carries from the item's own height is not one its content is
            // fitted to: the width the content fits to in the room is.
            narrowest = std::max(narrowest, *content_cross);
        }
        content_min = std::max(content_min, narrowest / ratio);
    }
    // Its maximum across caps it through the ratio, as it caps a basis from the content: in a row
    // only without a definite cross size, in a column also where the width is stretched to one
    // (as the browser has it). Its minimum across, else its padding and border, are its least
    // cross size, which through the ratio holds the main size too.
    if (ratio > 0.0f) {
        if (std::optional<float> most_cross = axes_.cross(item.box.max_size); most_cross && (!item.cross_known || !axes_.row)) {
            content_min = std::min(content_min, main_through_ratio(*most_cross, ratio));
        }
        float least_cross =
            std::max(axes_.cross(item.box.content_inset()), axes_.cross(item.box.min_size).value_or(0.0f));
        content_min = std::max(content_min, main_through_ratio(least_cross, ratio));
    }
    // A set main size caps the content's minimum; one the ratio gave from the cross size does
    // not, lest the content overflow the box.
    if (own_main) {
        content_min = std::min(content_min, *specified);
    }
    item.min_main = std::max({item.min_main, maybe_min(content_min, item.max_main).value(),
                              axes_.main(item.box.content_inset())});
}

template <bool Row>
void FlexAlgorithm<Row>::collect_lines()
{
    lines_.clear();
    if (!wrap_ || items_.empty()) {
        lines_.push_back({0, items_.size()});
        return;
    }
    Space main_room = axes_.main(room_);
    float limit = std::numeric_limits<float>::infinity();
    if (!axes_.row && ratio_height_) {
        // A column whose ratio gives its height breaks its lines there, even where its content
        // then makes it taller.
        limit = std::max(*ratio_height_ - axes_.main(box_.content_inset()), 0.0f);
    } else if (std::optional<float> inner = axes_.main(inner_)) {
        limit = *inner;
    } else if (!axes_.row) {
        // A column whose height its content decides puts every item on one line, up to its own
        // height where a flex basis passed that over while its content is measured, else up to
        // its maximum height.
        if (std::optional<float> own = axes_.main(box_.size)) {
            limit = std::max(*own - axes_.main(box_.content_inset()), 0.0f);
        } else if (std::optional<float> max = axes_.main(box_.max_size)) {
            limit = std::max(*max - axes_.main(box_.content_inset()), 0.0f);
        }
    } else if (main_room.is_definite()) {
        limit = main_room.amount;
    } else if (main_room.kind == Space::Kind::MinContent) {
        limit = 0.0f;
    }
    std::size_t begin = 0;
    float used = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        float outer = items_[i].hypothetical_main + axes_.main_sum(items_[i].box.margin);
        float with_gap = i == begin ? outer : used + main_gap_ + outer;
        // Items that fill the line exactly stay on it, whatever the rounding of the sums.
        if (i > begin && with_gap > limit + line_tolerance) {
            lines_.push_back({begin, i});
            begin = i;
            used = outer;
        } else {
            used = with_gap;
        }
    }
    lines_.push_back({begin, items_.size()});
}

template <bool Row>
float FlexAlgorithm<Row>::within_cross_limits(FlexItem const& item, float main, float ratio) const
{
    if (std::optional<float> most_cross = axes_.cross(item.box.max_size)) {
        main = std::min(main, main_through_ratio(*most_cross, ratio));
    }
    float least_cross = std::max(axes_.cross(item.box.content_inset()), axes_.cross(item.box.min_size).value_or(0.0f));
    return std::max(main, main_through_ratio(least_cross, ratio));
}

template <bool Row>
float FlexAlgorithm<Row>::main_contribution(FlexItem& item, Space::Kind constraint)
{
    // The item's own contribution: its set size, else its content under the constraint; an item
    // with a definite flex basis asks for no more than it when it cannot grow and for no less when
    // it cannot shrink; its used minimum and maximum bound the result. A wrapping container at its
    // narrowest is as wide as its widest item, and there each item counts its own min-content
    // contribution, which its flex basis does not bound (as the browser has it).
    float floor = axes_.main(item.box.content_inset());
    float contribution;
    if (std::optional<float> set = axes_.main(item.box.size)) {
        contribution = *set;
    } else {
        Space space = constraint == Space::Kind::MinContent ? Space::min_content() : Space::max_content();
        std::optional<float> cross = stretched_cross_known(item);
        float content = measure_main(item, space, cross);
        // A ratio with a definite cross size gives the item's intrinsic main size, whatever the
        // content asks for (the content only raises it through the automatic minimum, which a
        // scroll container does not have).
        if (item.ratio > 0.0f && cross) {
            content = std::max(main_through_ratio(*cross, item.ratio), floor);
        } else if (item.ratio > 0.0f) {
            content = within_cross_limits(item, content, item.ratio);
        }
        contribution = clamp_size(content, axes_.main(item.box.min_size), item.max_main);
    }
    bool const by_basis = item.sized_basis && !(wrap_ && constraint == Space::Kind::MinContent);
    if (by_basis && item.grow == 0.0f) {
        contribution = std::min(contribution, item.flex_basis);
    }
    if (by_basis && item.shrink == 0.0f) {
        contribution = std::max(contribution, item.flex_basis);
    }
    resolve_automatic_minimum(item);
    return std::max(clamp_size(contribution, item.min_main, item.max_main), floor) + axes_.main_sum(item.box.margin);
}

template <bool Row>
float FlexAlgorithm<Row>::content_main_size()
{
    if (!axes_.row) {
        // A column's height is laid out, not an intrinsic size: its longest line of items at
        // their hypothetical sizes.
        float longest = 0.0f;
        for (FlexLine const& line : lines_) {
            float sum = 0.0f;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                sum += items_[i].hypothetical_main + axes_.main_sum(items_[i].box.margin) +
                       (i > line.begin ? main_gap_ : 0.0f);
            }
            longest = std::max(longest, sum);
        }
        return longest;
    }
    // A row's width from its content: at its widest every item on one line at its max-content
    // contribution; at its narrowest the same at min-content contributions, or, when it wraps,
    // the widest single item. Definite room fits the width between the two.
    auto line_width = [&](Space::Kind constraint, bool one_per_line) {
        float sum = 0.0f;
        float longest = 0.0f;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            float contribution = main_contribution(items_[i], constraint);
            sum += contribution + (i > 0 ? main_gap_ : 0.0f);
            longest = std::max(longest, contribution);
        }
        return one_per_line ? longest : sum;
    };
    Space main_room = axes_.main(room_);
    if (main_room.kind == Space::Kind::MinContent) {
        return line_width(Space::Kind::MinContent, wrap_);
    }
    // A wrapping row is never narrower at its widest than at its narrowest: its widest item at its
    // own contribution, which a basis that caps the item's share of a line does not bound.
    float widest = line_width(Space::Kind::MaxContent, false);
    std::optional<float> narrowest;
    if (wrap_) {
        narrowest = line_width(Space::Kind::MinContent, true);
        widest = std::max(widest, *narrowest);
    }
    if (main_room.is_definite() && widest > main_room.amount) {
        return std::max(narrowest ? *narrowest : line_width(Space::Kind::MinContent, wrap_), main_room.amount);
    }
    return widest;
}

template <bool Row>
void FlexAlgorithm<Row>::resolve_flexible_lengths(FlexLine const& line)
{
    float inner_main = *axes_.main(inner_);
    float gaps = line.end > line.begin ? main_gap_ * static_cast<float>(line.end - line.begin - 1) : 0.0f;
    float hypothetical_sum = 0.0f;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        hypothetical_sum += items_[i].hypothetical_main + axes_.main_sum(items_[i].box.margin);
    }
    bool growing = hypothetical_sum + gaps < inner_main;
    if (!growing) {
        for (std::size_t i = line.begin; i < line.end; ++i) {
            resolve_automatic_minimum(items_[i]);
        }
    }

    for (std::size_t i = line.begin; i < line.end; ++i) {
        FlexItem& item = items_[i];
        item.target_main = item.hypothetical_main;
        float factor = growing ? item.grow : item.shrink;
        item.frozen = factor == 0.0f || (growing && item.flex_basis > item.hypothetical_main) ||
                      (!growing && item.flex_basis < item.hypothetical_main);
    }
    auto remaining_space = [&] {
        float used = gaps;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem const& item = items_[i];
            used += (item.frozen ? item.target_main : item.flex_basis) + axes_.main_sum(item.box.margin);
        }
        return inner_main - used;
    };
    float initial_free = remaining_space();

    for (;;) {
        bool all_frozen = true;
        float factor_sum = 0.0f;
        float scaled_shrink_sum = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem const& item = items_[i];
            if (!item.frozen) {
                all_frozen = false;
                factor_sum += growing ? item.grow : item.shrink;
                scaled_shrink_sum += item.shrink * (item.flex_basis - axes_.main(item.box.content_inset()));
            }
        }
        if (all_frozen) {
            break;
        }
        float remaining = remaining_space();
        if (factor_sum < 1.0f && std::fabs(initial_free * factor_sum) < std::fabs(remaining)) {
            remaining = initial_free * factor_sum;
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            if (item.frozen) {
                continue;
            }
            if (growing && remaining > 0.0f) {
                item.target_main = item.flex_basis + remaining * item.grow / factor_sum;
            } else if (!growing && remaining < 0.0f) {
                float scaled = item.shrink * (item.flex_basis - axes_.main(item.box.content_inset()));
                item.target_main = scaled_shrink_sum > 0.0f ? item.flex_basis + remaining * scaled / scaled_shrink_sum
                                                            : item.flex_basis;
            } else {
                item.target_main = item.flex_basis;
            }
        }
        float total_violation = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            if (item.frozen) {
                continue;
            }
            float clamped = std::max(clamp_size(item.target_main, item.min_main, item.max_main),
                                     axes_.main(item.box.content_inset()));
            item.violation = clamped - item.target_main;
            item.target_main = clamped;
            total_violation += item.violation;
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            if (item.frozen) {
                continue;
            }
            if (total_violation == 0.0f || (total_violation > 0.0f && item.violation > 0.0f) ||
                (total_violation < 0.0f && item.violation < 0.0f)) {
                item.frozen = true;
            }
        }
    }
}

template <bool Row>
void FlexAlgorithm<Row>::determine_cross_sizes()
{
    // A single line as tall as a definite cross size stretches its stretching items to it: their
    // own cross sizes are never read, and measuring them would lay out their subtrees once more.
    // A ratio item in a line whose size only the container's content decided is measured still:
    // whether the stretch changes its size decides what its children's percentages resolve against.
    bool line_fixed = !wrap_ && axes_.cross(inner_);
    for (FlexItem& item : items_) {
        if (line_fixed && stretches(item) && !keeps_ratio_layout_when_stretched(item)) {
            continue;
        }
        // A cross size the ratio gives follows the main size the item was flexed to.
        std::optional<float> set_cross = axes_.cross(item.box.size);
        if (set_cross && !axes_.cross(item.box.size_from_ratio)) {
            item.hypothetical_cross = *set_cross;
            continue;
        }
        // A stretched size that is definite is the item's size before the line is: the content
        // does not make the line taller than the container (css-flexbox 9.8.1).
        if (item.cross_known) {
            item.hypothetical_cross = *item.cross_known;
            continue;
        }
        KnownSize known = axes_.template size<std::optional<float>>(item.target_main, std::nullopt);
        auto measure_cross = [&](Space cross_room) {
            Size<Space> room = axes_.size(Space::definite(item.target_main), cross_room);
            return axes_.cross(cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, known,
                                                       percent_basis_, room,
                                                       axes_.size(main_from_content(item), false), std::nullopt,
                                                       !axes_.row}));
        };
        float cross;
        if (axes_.row) {
            cross = measure_cross(axes_.cross(room_));
        } else if (item.ratio > 0.0f && item.auto_cross && item.main_style.is_auto()) {
            // With both sizes auto the height is the axis the ratio depends on: the flexed height
            // gives the width through the ratio, and the content does not raise it (only with a
            // height of its own is the width that axis, no narrower than the content).
            cross = item.target_main * item.ratio;
        } else {
            // A width that the content decides fits the content within the room: items do not
            // fill the container's width the way blocks do.
            float narrowest = measure_cross(Space::min_content());
            float widest = measure_cross(Space::max_content());
            item.content_widths = std::pair{narrowest, widest};
            Space room = axes_.cross(room_);
            float available = room.is_definite() ? room.amount - axes_.cross_sum(item.box.margin)
                              : room.kind == Space::Kind::MinContent ? narrowest
                                                                     : widest;
            cross = std::min(std::max(narrowest, available), widest);
        }
        item.hypothetical_cross = clamped_cross(item, cross);
    }
    // A column whose width its content decides is as wide as its items were before they were
    // flexed: a width a ratio gives from the flexed height overflows the line instead.
    bool content_width = !axes_.row && !axes_.cross(inner_);
    for (FlexLine& line : lines_) {
        line.cross = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem const& item = items_[i];
            float cross = item.hypothetical_cross;
            bool own_cross = axes_.cross(item.box.size) && !axes_.cross(item.box.size_from_ratio);
            bool own_main = axes_.main(item.box.size) && !axes_.main(item.box.size_from_ratio);
            if (content_width && (item.ratio > 0.0f || own_main) && !own_cross && item.measure_cross) {
                // A percentage width with nothing to resolve against counts as auto: the item
                // asks for the width it had before it was flexed, whatever its ratio then gives.
                // So does an item with a height of its own: its width (through its ratio, or its
                // children's) follows that height, not the height flexing left it.
                cross = item.ratio > 0.0f && item.auto_cross && !own_main ? std::min(cross, *item.measure_cross)
                                                                          : *item.measure_cross;
            }
            line.cross = std::max(line.cross, cross + axes_.cross_sum(item.box.margin));
        }
    }
}

template <bool Row>
void FlexAlgorithm<Row>::align_main(FlexLine const& line)
{
    float inner_main = *axes_.main(inner_);
    std::size_t count = line.end - line.begin;
    float used = count > 0 ? main_gap_ * static_cast<float>(count - 1) : 0.0f;
    int auto_margins = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        FlexItem const& item = items_[i];
        used += item.target_main + axes_.main_sum(item.box.margin);
        auto_margins += axes_.main_start(item.margin_auto) + axes_.main_end(item.margin_auto);
    }
    float free = inner_main - used;

    Distribution d{};
    if (auto_margins > 0 && free > 0.0f) {
        float share = free / static_cast<float>(auto_margins);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            float& start = axes_.row ? item.box.margin.left : item.box.margin.top;
            float& end = axes_.row ? item.box.margin.right : item.box.margin.bottom;
            if (axes_.main_start(item.margin_auto)) {
                start += share;
            }
            if (axes_.main_end(item.margin_auto)) {
                end += share;
            }
        }
    } else {
        // Without room to share, auto margins count as zero and justify-content places the line.
        d = distribute(style_.justify_content.value_or(JustifyContent::FlexStart), free, count, reverse_);
    }

    // Offsets run from the flow's start: the physical end for reversed directions.
    float cursor = d.before;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        FlexItem& item = items_[i];
        float lead = reverse_ ? axes_.main_end(item.box.margin) : axes_.main_start(item.box.margin);
        float trail = reverse_ ? axes_.main_start(item.box.margin) : axes_.main_end(item.box.margin);
        float flow_start = cursor + lead;
        axes_.main(item.offset) = reverse_ ? inner_main - flow_start - item.target_main : flow_start;
        cursor = flow_start + item.target_main + trail + main_gap_ + d.between;
    }
}

template <bool Row>
void FlexAlgorithm<Row>::align_cross()
{
    for (FlexLine const& line : lines_) {
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            float start_margin = axes_.cross_start(item.box.margin);
            float end_margin = axes_.cross_end(item.box.margin);
            float free = line.cross - item.target_cross - start_margin - end_margin;
            bool start_auto = axes_.cross_start(item.margin_auto);
            bool end_auto = axes_.cross_end(item.margin_auto);
            float offset;
            if (start_auto && end_auto) {
                offset = std::max(free, 0.0f) / 2.0f;
            } else if (start_auto) {
                offset = std::max(free, 0.0f);
            } else if (end_auto) {
                offset = 0.0f;
            } else {
                offset = align_offset(item.align, free, wrap_reverse_);
            }
            axes_.cross(item.offset) = line.cross_offset + offset + start_margin;
        }
    }
}

template <bool Row>
StaticPosition FlexAlgorithm<Row>::absolute_static_position(NodeIndex child, Size<float> size)
{
    // An absolutely positioned child with automatic insets sits where it would as the only item:
    // its alignment is a share of the free space, so the point is that share of the content box.
    LayoutStyle const& style = tree_.style(child);
    float inner_main = axes_.main(size) - axes_.main(box_.content_inset());
    float inner_cross = axes_.cross(size) - axes_.cross(box_.content_inset());

    // As the sole item, the spaced values centre it, overflowing or not.
    JustifyContent justify = style_.justify_content.value_or(JustifyContent::FlexStart);
    if (justify == JustifyContent::SpaceAround || justify == JustifyContent::SpaceEvenly) {
        justify = JustifyContent::Center;
    }
    float before = distribute(justify, 1.0f, 1, reverse_).before;
    float main_share = reverse_ ? 1.0f - before : before;
    AlignItems align = style.align_self.value_or(style_.align_items.value_or(AlignItems::Stretch));
    float cross_share = align_offset(align, 1.0f, wrap_reverse_);

    StaticPosition p{};
    axes_.main(p.point) = axes_.main_start(box_.padding_border) + main_share * inner_main;
    axes_.cross(p.point) = axes_.cross_start(box_.padding_border) + cross_share * inner_cross;
    axes_.main(p.alignment) = main_share;
    axes_.cross(p.alignment) = cross_share;
    return p;
}

template <bool Row>
bool FlexAlgorithm<Row>::main_from_content(FlexItem const& item) const
{
    // In a column whose height its content decides, an item's flexed height is one its children's
    // percentages resolve against only when its flex basis was definite. A grid in a wrapping
    // column sizes its rows within that height all the same: the height its content gave was
    // measured at the width it had before its line stretched it.
    return !axes_.row && !axes_.main(percent_basis_) && item.content_basis &&
           !(wrap_ && tree_.style(item.node).display == Display::Grid);
}

template <bool Row>
float FlexAlgorithm<Row>::clamped_cross(FlexItem const& item, float cross) const
{
    return std::max(clamp_size(cross, axes_.cross(item.box.min_size), axes_.cross(item.box.max_size)),
                    axes_.cross(item.box.content_inset()));
}

template <bool Row>
bool FlexAlgorithm<Row>::stretches(FlexItem const& item) const
{
    bool auto_margin = axes_.cross_start(item.margin_auto) || axes_.cross_end(item.margin_auto);
    bool own_cross = axes_.cross(item.box.size) && !axes_.cross(item.box.size_from_ratio);
    return item.align == AlignItems::Stretch && item.auto_cross && !own_cross && !auto_margin;
}

template <bool Row>
bool FlexAlgorithm<Row>::keeps_ratio_layout_when_stretched(FlexItem const& item) const
{
    return axes_.row && item.ratio > 0.0f && (!axes_.cross(percent_basis_) || wrap_);
}

template <bool Row>
void FlexAlgorithm<Row>::place_items(Size<float> size)
{
    Point<float> content_origin{box_.padding_border.left, box_.padding_border.top};
    for (FlexItem const& item : items_) {
        Size<float> known = axes_.size(item.target_main, item.target_cross);
        Size<float> laid = cx_.compute(item.node, {RunMode::PerformLayout, SizingMode::InherentSize,
                                                   {known.width, known.height}, percent_basis_,
                                                   {Space::definite(known.width), Space::definite(known.height)},
                                                   axes_.size(main_from_content(item), item.content_cross)});
        (void)laid;
        Point<float> placed = content_origin + item.offset;
        if (tree_.facts(item.node).shifted) {
            LayoutStyle const& style = tree_.style(item.node);
            placed = placed + relative_shift(style.position, style.inset, percent_basis_);
        }
        Point<float>& location = tree_.layout(item.node).location;
        if (main_kept_) {
            axes_.cross(location) = axes_.cross(placed);
        } else {
            location = placed;
        }
    }
    cx_.layout_absolute_children(node_, size, [&](NodeIndex child) { return absolute_static_position(child, size); });
}

// Lines share the leftover cross space by align-content; `normal` stretches them.
template <bool Row>
void FlexAlgorithm<Row>::align_lines(float inner_cross, float lines_cross)
{
    AlignContent align_content = style_.align_content.value_or(AlignContent::Stretch);
    float free_cross = inner_cross - lines_cross;
    if (wrap_ && align_content == AlignContent::Stretch && free_cross > 0.0f) {
        for (FlexLine& line : lines_) {
            line.cross += free_cross / static_cast<float>(lines_.size());
        }
        free_cross = 0.0f;
    }
    Distribution d = wrap_ ? distribute(align_content, free_cross, lines_.size(), wrap_reverse_) : Distribution{};
    if (wrap_ && free_cross < 0.0f && (align_content == AlignContent::SpaceBetween || align_content == AlignContent::Stretch)) {
        d = {};
    }
    float cursor = d.before;
    for (FlexLine& line : lines_) {
        line.cross_offset = wrap_reverse_ ? inner_cross - cursor - line.cross : cursor;
        cursor += line.cross + cross_gap_ + d.between;
    }
}

// Each item's cross size: stretched to its line, or its own; then each line's items along it.
template <bool Row>
void FlexAlgorithm<Row>::size_items_across()
{
    for (FlexLine const& line : lines_) {
        for (std::size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items_[i];
            if (stretches(item)) {
                float stretched = line.cross - axes_.cross_sum(item.box.margin);
                item.target_cross = clamped_cross(item, stretched);
                // A ratio item of a row whose height its content decides (or of a wrapping row),
                // stretched to no more than the height it had, keeps the layout it had: its
                // children's percentages stay resolved against the height its ratio gave, as the
                // browser has it.
                item.content_cross =
                    keeps_ratio_layout_when_stretched(item) && std::fabs(item.target_cross - item.hypothetical_cross) <= line_tolerance;
            } else if (wrap_ && item.content_widths) {
                // In a wrapping column an item's width is fitted to its line rather than to the
                // container: lines are as wide as their widest items, which may be wider than the
                // container.
                auto [narrowest, widest] = *item.content_widths;
                float available = line.cross - axes_.cross_sum(item.box.margin);
                float cross = std::min(std::max(narrowest, available), widest);
                item.target_cross = clamped_cross(item, cross);
                item.content_cross = true;
            } else {
                // A height the ratio gave from the width is no height of the item's own.
                item.target_cross = item.hypothetical_cross;
                item.content_cross = !axes_.cross(item.box.size) || axes_.cross(item.box.size_from_ratio);
            }
        }
        if (!main_kept_) {
            align_main(line);
        }
    }
}

template <bool Row>
Size<float> FlexAlgorithm<Row>::run()
{
    box_ = tree_.box(node_, input_.parent_size);
    ratio_height_ = input_.ratio_height;
    KnownSize known = cx_.with_aspect_ratio(node_, input_, box_, cx_.outer_known_size(input_, box_), ratio_height_);
    bool inherent = input_.sizing_mode == SizingMode::InherentSize;
    if (size_answered(input_, style_, known)) {
        return answer(known);
    }
    Size<float> inset = box_.content_inset();
    auto set_rooms = [&] {
        inner_ = {maybe_sub(known.width, inset.width), maybe_sub(known.height, inset.height)};
        percent_basis_ = percentage_basis(inner_, input_, box_, ratio_height_);
        room_ = {inner_.width ? Space::definite(*inner_.width)
                              : space_sub(input_.available.width, horizontal(box_.margin) + inset.width),
                 inner_.height ? Space::definite(*inner_.height)
                               : space_sub(input_.available.height, vertical(box_.margin) + inset.height)};
    };
    set_rooms();
    // A column's width its content decides is settled first, from its items' widths, and the
    // column is then laid out in it.
    if (!axes_.row && !known.width && (!wrap_ || room_.width.kind == Space::Kind::MinContent)) {
        float width = column_content_width() + inset.width;
        if (inherent) {
            width = clamp_size(width, box_.min_size.width, box_.max_size.width);
        }
        known.width = std::max(width, inset.width);
        if (inherent) {
            known = cx_.with_aspect_ratio(node_, input_, box_, known, ratio_height_);
        }
        if (size_answered(input_, style_, known)) {
            return answer(known);
        }
        set_rooms();
    }
    if (!axes_.row && room_.height.kind == Space::Kind::MinContent) {
        room_.height = Space::max_content();
    }
    main_gap_ = axes_.main(style_.gap).resolve_or_zero(axes_.main(inner_));
    cross_gap_ = axes_.cross(style_.gap).resolve_or_zero(axes_.cross(inner_));

    collect_items();
    if (axes_.main(inner_) && main_layout_kept()) {
        keep_main_layout();
    } else {
        determine_flex_base_sizes();
        collect_lines();

        // The container's main size, when its content decides it.
        if (!axes_.main(inner_)) {
            float main = content_main_size() + axes_.main(inset);
            if (inherent) {
                main = clamp_size(main, axes_.main(box_.min_size), axes_.main(box_.max_size));
            }
            main = std::max(main, axes_.main(inset));
            axes_.main(known) = main;
            axes_.main(inner_) = main - axes_.main(inset);
            // A row's width from its content gives its height through the ratio; a column's height
            // from its content does not give its width, which is settled first.
            if (inherent && axes_.row) {
                known = cx_.with_aspect_ratio(node_, input_, box_, known, ratio_height_);
                inner_ = {maybe_sub(known.width, inset.width), maybe_sub(known.height, inset.height)};
            }
            // The main size fixed now, percentages and wrapping follow it. A width the content
            // decided is one the items' percentages resolve against once they are laid out in it, as
            // a column's is; a height so decided stays no basis for them.
            if (axes_.row) {
                percent_basis_.width = inner_.width;
            }
            main_gap_ = axes_.main(style_.gap).resolve_or_zero(axes_.main(inner_));
            axes_.main(room_) = Space::definite(*axes_.main(inner_));
            collect_lines();
        }
        // A size asked for with the cross size known (or for the width alone) is whole once the main
        // size is.
        if (size_answered(input_, style_, known)) {
            return answer(known);
        }

        for (FlexLine const& line : lines_) {
            resolve_flexible_lengths(line);
        }
    }
    determine_cross_sizes();

    std::optional<float> inner_cross = axes_.cross(inner_);
    if (!wrap_ && inner_cross && !lines_.empty()) {
        lines_.front().cross = *inner_cross;
    }
    float lines_cross = 0.0f;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_cross += lines_[i].cross + (i > 0 ? cross_gap_ : 0.0f);
    }
    if (!inner_cross) {
        float cross = lines_cross + axes_.cross(inset);
        if (inherent) {
            cross = clamp_size(cross, axes_.cross(box_.min_size), axes_.cross(box_.max_size));
        }
        cross = std::max(cross, axes_.cross(inset));
        axes_.cross(known) = cross;
        inner_cross = cross - axes_.cross(inset);
        axes_.cross(inner_) = inner_cross;
        if (!wrap_ && !lines_.empty()) {
            lines_.front().cross = *inner_cross;
        }
    }
    Size<float> size{*known.width, *known.height};
    if (input_.run_mode == RunMode::ComputeSize) {
        return size;
    }

    align_lines(*inner_cross, lines_cross);
    size_items_across();
    align_cross();
    place_items(size);
    return size;
}

}  // namespace

Size<float> flexbox_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    FlexDirection const direction = cx.tree().style(node).flex_direction;
    if (direction == FlexDirection::Row || direction == FlexDirection::RowReverse) {
        return FlexAlgorithm<true>(cx, node, input).run();
    }
    return FlexAlgorithm<false>(cx, node, input).run();
}

bool flex_wraps_columns(LayoutStyle const& style)
{
    bool column = style.flex_direction == FlexDirection::Column || style.flex_direction == FlexDirection::ColumnReverse;
    return style.display == Display::Flex && column && style.flex_wrap != FlexWrap::NoWrap;
}

bool flex_width_reads_no_height(LayoutStyle const& style)
{
    // A column that does not wrap takes its width from its items' widths alone (see `run` and
    // `column_content_width`); only a ratio would carry its height across, or the items'
    // percentage heights (which the caller checks).
    bool column = style.flex_direction == FlexDirection::Column || style.flex_direction == FlexDirection::ColumnReverse;
    return style.display == Display::Flex && column && style.flex_wrap == FlexWrap::NoWrap && !style.aspect_ratio;
}

}  // namespace vorn::layout::detail
