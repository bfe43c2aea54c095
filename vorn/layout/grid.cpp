#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vorn/layout/grid.h"

// Grid layout over what the styles express: explicit templates of repeated tracks (each
// minmax(0, 1fr), minmax(min-content, 1fr) or minmax(0, max-content)), implicit tracks sized
// `auto`, placement by line, span or auto, track sizing, content distribution, and item alignment
// in areas. `GridAlgorithm::run` names the steps in their order; each is a method.
namespace vorn::layout::detail {

namespace {

using grid::Contribution;
using grid::Span;
using grid::Track;
using grid::TrackKind;

struct GridItem {
    NodeIndex node = no_node;
    grid::Placement placement;
    BoxModel box;
    Edges<bool> margin_auto{};
    AlignItems align = AlignItems::Stretch;
    // Fills its rows, and its width follows the height they give it: its columns wait for them.
    bool height_from_rows = false;
    // Its width follows the height of its rows, for this reason or another: the grid's tracks are
    // sized a second time with that height.
    bool width_from_rows = false;
    // The height of its rows after the first pass, for an item whose width follows it.
    std::optional<float> rows_height;
    Size<float> area{};
    Size<float> size{};
};

// An item's automatic minimum is its content-based minimum only where it spans an auto track
// (and no flexible one when it spans several) and does not scroll; elsewhere it is zero.
bool content_based_minimum(LayoutStyle const& style, std::vector<Track> const& tracks, Span span,
                           bool horizontal)
{
    bool any_auto = false;
    bool any_flexible = false;
    for (int i = span.start; i < span.end; ++i) {
        Track const& t = tracks[static_cast<std::size_t>(i)];
        any_auto = any_auto || t.auto_min();
        any_flexible = any_flexible || t.flexible();
    }
    // A percentage minimum with no area to resolve against yet counts as zero, not as auto.
    bool auto_min = (horizontal ? style.min_size.width : style.min_size.height).is_auto();
    return any_auto && auto_min && !(span.count() > 1 && any_flexible) && !scrolls_along(style, horizontal);
}

bool is_flex_row(LayoutStyle const& style)
{
    return style.display == Display::Flex &&
           (style.flex_direction == FlexDirection::Row || style.flex_direction == FlexDirection::RowReverse);
}

// Whether a child fills its parent's height: a grid's item or a single-line flex row's item that
// is stretched (by default or as asked) and has an auto height and no auto margin above or below.
bool stretched_to_height(LayoutStyle const& parent, LayoutStyle const& child)
{
    bool fills = parent.display == Display::Grid || (is_flex_row(parent) && parent.flex_wrap == FlexWrap::NoWrap);
    AlignItems align = child.align_self.value_or(parent.align_items.value_or(AlignItems::Stretch));
    return fills && align == AlignItems::Stretch && child.size.height.is_auto() && !child.margin.top.is_auto() &&
           !child.margin.bottom.is_auto();
}

// Whether a box holds an in-flow child whose width follows the box's height once that height is
// known: a ratio child whose height is a percentage of it, or a child stretched to it whose width
// follows the height it is stretched to (it has a ratio, or holds such a child itself). Such a
// box asks its grid for a width only its rows' height gives.
bool holds_width_following_height(LayoutTree const& tree, NodeIndex node)
{
    LayoutStyle const& style = tree.style(node);
    bool flex_row = is_flex_row(style);
    for (NodeIndex child : tree.children(node)) {
        LayoutStyle const& c = tree.style(child);
        // A percentage width in a flex row is no width of the child's own while the row's width
        // is being found.
        bool width_unset = c.size.width.is_auto() || (flex_row && c.size.width.kind == Dimension::Kind::Percent);
        if (!in_flow(c) || !width_unset) {
            continue;
        }
        if (c.aspect_ratio && height_is_percentage(c)) {
            return true;
        }
        if (stretched_to_height(style, c) && (c.aspect_ratio || holds_width_following_height(tree, child))) {
            return true;
        }
    }
    return false;
}

// Whether a box holds any box that is displayed: the browser counts an empty flex column as one
// whose lines cannot depend on its height, but one holding only an absolutely positioned box as
// one whose lines may.
bool has_children_shown(LayoutTree const& tree, NodeIndex node)
{
    auto const children = tree.children(node);
    return std::any_of(children.begin(), children.end(),
                       [&](NodeIndex child) { return tree.style(child).display != Display::None; });
}

// The smallest outer size an item can have: with a set length for a size, its content
// contribution; else what its minimum gives: its set minimum, else its content where the automatic
// minimum is content-based, else no more than its padding and border.
float minimum_contribution(Dimension preferred, std::optional<float> set_min, bool content_based, float content,
                           float inset, float margins)
{
    if (preferred.kind == Dimension::Kind::Length) {
        return content;
    }
    if (set_min) {
        return std::max(*set_min, inset) + margins;
    }
    return content_based ? content : inset + margins;
}

// The minimum an item's style sets: a minimum its box only carried across its ratio from the
// other axis leaves the automatic minimum in force.
std::optional<float> own_minimum(Dimension style_min, std::optional<float> box_min)
{
    return style_min.is_auto() ? std::nullopt : box_min;
}

// The room of one axis: the content size when known, else the constraint it is sized under and
// the bounds the container's own min and max sizes put on its content.
grid::AxisRoom axis_room(std::optional<float> inner, Space::Kind constraint, bool inherent, std::optional<float> min,
                         std::optional<float> max, float inset)
{
    grid::AxisRoom room;
    room.size = inner;
    if (!inner) {
        room.constraint = constraint;
        if (inherent) {
            room.min = maybe_sub(min, inset);
            room.max = maybe_sub(max, inset);
        }
    }
    return room;
}

// The edges along one axis of an absolutely positioned child's area: the lines its placement names
// (relative to the container's border box), or the padding edge where it names none, only a span,
// or a line the grid does not have. Such a child never adds tracks. A grid without tracks along the
// axis still has its first line, at the content's start.
std::pair<float, float> absolute_area_edges(GridLocation::Range const& range, int explicit_count, int tracks_before,
                                            std::vector<Track> const& tracks, float padding_start, float padding_end,
                                            float content_start)
{
    using Kind = GridPlacement::Kind;
    auto line_of = [&](GridPlacement const& p) -> std::optional<int> {
        if (p.kind != Kind::Line) {
            return std::nullopt;
        }
        return tracks_before + (p.value > 0 ? p.value - 1 : explicit_count + 1 + p.value);
    };
    auto span_of = [](GridPlacement const& p) { return std::max(1, static_cast<int>(p.value)); };
    std::optional<int> start = line_of(range.start);
    std::optional<int> end = line_of(range.end);
    if (start && end) {
        if (*start == *end) {
            end = *start + 1;
        } else if (*start > *end) {
            std::swap(start, end);
        }
    } else if (start && range.end.kind == Kind::Span) {
        end = *start + span_of(range.end);
    } else if (end && range.start.kind == Kind::Span) {
        start = *end - span_of(range.start);
    }
    auto count = static_cast<int>(tracks.size());
    auto exists = [&](std::optional<int> line) { return line && *line >= 0 && *line <= count; };
    auto track = [&](int i) -> Track const& { return tracks[static_cast<std::size_t>(i)]; };
    // A line between tracks starts the track after it and ends the one before it, across the gap.
    auto start_of = [&](int line) {
        return count == 0      ? content_start
               : line < count ? track(line).offset
                              : track(count - 1).offset + track(count - 1).base;
    };
    auto end_of = [&](int line) {
        return count == 0 ? content_start : line > 0 ? track(line - 1).offset + track(line - 1).base : track(0).offset;
    };
    float start_edge = exists(start) ? start_of(*start) : padding_start;
    float end_edge = exists(end) ? end_of(*end) : padding_end;
    return {start_edge, end_edge};
}


// The tracks the grid adds where its placements reach past its explicit tracks.
Track const implicit_track{TrackKind::Auto};

// The columns and rows are sized once, and a second time when an item's width follows the height
// of its rows: that height is known only once the rows are sized.
enum class SizingPass : std::uint8_t {
    First,
    AgainFromRows,
};

class GridAlgorithm {
public:
    GridAlgorithm(Computer& cx, NodeIndex node, LayoutInput const& input)
        : cx_(cx), tree_(cx.tree()), node_(node), input_(input), style_(tree_.style(node)),
          inherent_(input.sizing_mode == SizingMode::InherentSize)
    {
    }

    Size<float> run();

private:
    void collect_items();
    void place_on_grid();
    void find_widths_from_rows();
    bool in_content_sized_column(GridItem const& item) const;
    bool waits_for_rows(GridItem const& item) const;
    // The width auto margins fit an item to: its content's, within its area.
    float fitted_width(GridItem const& item, KnownSize known, KnownSize parent);
    // The grid's border-box size along an axis its content decides: its tracks and their gaps, within
    // its limits and no smaller than its padding and border.
    float size_from_tracks(std::vector<Track> const& tracks, float gap, float inset, std::optional<float> min,
                           std::optional<float> max) const;
    void collect_column_contributions();
    void size_columns();
    bool keeps_first_height(SizingPass pass) const;
    void fit_widths_in_areas();
    void collect_row_contributions();
    void size_rows(SizingPass pass, bool height_kept);
    void take_row_heights_for_second_pass();
    void fit_width_to_area(GridItem& item, KnownSize area) const;
    // The height an item is laid out at in its area, where its style or stretching fixes one.
    std::optional<float> height_in_area(GridItem& item) const;
    void lay_out_item(GridItem& item);
    void lay_out_absolute_children(Size<float> size);

    Computer& cx_;
    LayoutTree& tree_;
    NodeIndex node_;
    LayoutInput const& input_;
    LayoutStyle const& style_;
    bool inherent_;

    BoxModel box_;
    std::optional<float> ratio_height_;
    KnownSize known_{};  // the border box, as far as known
    KnownSize inner_{};  // the content box, as far as known
    Size<float> inset_{};
    float column_gap_ = 0.0f;
    float row_gap_ = 0.0f;
    // What was known before the first pass, which the second starts from again.
    KnownSize first_known_{};
    KnownSize first_inner_{};
    std::optional<float> first_height_;
    // The rows' own total after the first pass, before the grid's limits clamped its height.
    float first_rows_total_ = 0.0f;

    std::vector<Track> columns_;
    std::vector<Track> rows_;
    int explicit_columns_ = 0;
    int explicit_rows_ = 0;
    // Implicit tracks before the explicit grid: placements by line count from past them.
    int columns_before_ = 0;
    int rows_before_ = 0;
    std::vector<GridItem> items_;
    bool widths_from_rows_ = false;
    std::vector<Contribution> contributions_;
};

void GridAlgorithm::collect_items()
{
    for (NodeIndex child : tree_.children(node_)) {
        LayoutStyle const& child_style = tree_.style(child);
        if (child_style.display == Display::None) {
            cx_.hide(child);
            continue;
        }
        if (child_style.position == Position::Absolute) {
            continue;
        }
        GridItem item;
        item.node = child;
        grid::Placement& p = item.placement;
        p.column = grid::resolve_placement(child_style.grid_column, explicit_columns_, p.column_fixed);
        p.row = grid::resolve_placement(child_style.grid_row, explicit_rows_, p.row_fixed);
        item.margin_auto = child_style.margin.map([](Dimension d) { return d.is_auto(); });
        item.align = child_style.align_self.value_or(style_.align_items.value_or(AlignItems::Stretch));
        items_.push_back(item);
    }
}

void GridAlgorithm::place_on_grid()
{
    // Tracks before the explicit grid that placements ask for: every index moves past them.
    for (GridItem const& item : items_) {
        grid::Placement const& p = item.placement;
        columns_before_ = std::max(columns_before_, p.column_fixed ? -p.column.start : 0);
        rows_before_ = std::max(rows_before_, p.row_fixed ? -p.row.start : 0);
    }
    columns_.insert(columns_.begin(), static_cast<std::size_t>(columns_before_), implicit_track);
    rows_.insert(rows_.begin(), static_cast<std::size_t>(rows_before_), implicit_track);
    std::vector<grid::Placement> placements;
    for (GridItem& item : items_) {
        grid::Placement& p = item.placement;
        if (p.column_fixed) {
            p.column = {p.column.start + columns_before_, p.column.end + columns_before_};
        }
        if (p.row_fixed) {
            p.row = {p.row.start + rows_before_, p.row.end + rows_before_};
        }
        placements.push_back(p);
    }
    Size<int> counts = grid::place_items(placements, static_cast<int>(columns_.size()), static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].placement = placements[i];
    }
    columns_.resize(static_cast<std::size_t>(counts.width), implicit_track);
    rows_.resize(static_cast<std::size_t>(counts.height), implicit_track);
}

void GridAlgorithm::find_widths_from_rows()
{
    // An item whose width its aspect ratio gives from a height that resolves against its rows
    // contributes to the columns only once the rows are known: the columns and rows are then sized
    // again (once) with the heights of its rows, as the browser does.
    // An item with no size of its own that fills its rows takes their height as its own there; a
    // percentage width is no size of its own while the columns are not known.
    // So does an item holding a box whose width follows the height the rows give the item, and
    // a wrapping flex column, whose lines break at that height.
    // Found once per layout: what a box holds is looked through, at any depth.
    for (GridItem& item : items_) {
        LayoutStyle const& s = tree_.style(item.node);
        bool width_unset = s.size.width.is_auto() || s.size.width.kind == Dimension::Kind::Percent;
        item.height_from_rows = width_unset && s.size.height.is_auto() && item.align == AlignItems::Stretch &&
                                !item.margin_auto.top && !item.margin_auto.bottom &&
                                (s.aspect_ratio || holds_width_following_height(tree_, item.node) ||
                                 (flex_wraps_columns(s) && in_content_sized_column(item) && has_children_shown(tree_, item.node)));
    }
    for (GridItem& item : items_) {
        item.width_from_rows = waits_for_rows(item);
        widths_from_rows_ = widths_from_rows_ || item.width_from_rows;
    }
}

bool GridAlgorithm::in_content_sized_column(GridItem const& item) const
{
    for (int i = item.placement.column.start; i < item.placement.column.end; ++i) {
        Track const& t = columns_[static_cast<std::size_t>(i)];
        if (t.intrinsic_min() || t.intrinsic_max()) {
            return true;
        }
    }
    return false;
}

bool GridAlgorithm::waits_for_rows(GridItem const& item) const
{
    // So is one whose height limits are percentages of its rows, carried across the ratio, and a
    // wrapping flex column whose width its lines decide: they break at the height its rows give.
    // Only columns whose size the content decides wait for its rows: minmax(0, 1fr) does not.
    LayoutStyle const& s = tree_.style(item.node);
    bool width_unset = s.size.width.is_auto() || s.size.width.kind == Dimension::Kind::Percent;
    return (s.aspect_ratio && width_unset && height_is_percentage(s)) ||
           (width_unset && s.size.height.kind != Dimension::Kind::Length && flex_wraps_columns(s) &&
            in_content_sized_column(item) && has_children_shown(tree_, item.node)) ||
           item.height_from_rows;
}

float GridAlgorithm::fitted_width(GridItem const& item, KnownSize known, KnownSize parent)
{
    auto width_for = [&](Space space) {
        return cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, known, parent,
                                       {space, Space::max_content()}})
            .width;
    };
    float room = item.area.width - horizontal(item.box.margin);
    return std::min(std::max(width_for(Space::min_content()), room), width_for(Space::max_content()));
}

void GridAlgorithm::collect_column_contributions()
{
    // Columns first, by the widths the items' content asks for. Percentages of the areas, which
    // are not known yet, count as auto (sizes) and zero (margins and padding).
    contributions_.clear();
    for (GridItem const& item : items_) {
        LayoutStyle const& child_style = tree_.style(item.node);
        KnownSize rows_known{std::nullopt, item.rows_height};
        BoxModel child_box = tree_.box(item.node, rows_known);
        float margins = horizontal(child_box.margin);
        KnownSize item_known{};
        if (item.rows_height && item.height_from_rows) {
            item_known.height =
                std::max(clamp_size(*item.rows_height - vertical(child_box.margin), child_box.min_size.height,
                                    child_box.max_size.height),
                         child_box.content_inset().height);
        }
        auto width_for = [&](Space space) {
            auto width_at = [&](KnownSize const& at) {
                return cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, at, rows_known,
                                               {space, Space::max_content()}, {}, std::nullopt, true})
                    .width;
            };
            float width = width_at(item_known);
            // A percentage width counts as auto here, and an auto width the ratio gives from
            // the rows' height is still no narrower than the content.
            if (item_known.height && child_style.size.width.kind == Dimension::Kind::Percent) {
                width = std::max(width, width_at({}));
            }
            return width + margins;
        };
        Contribution c{item.placement.column};
        c.min_content = width_for(Space::min_content());
        c.max_content = width_for(Space::max_content());
        bool const content_based = content_based_minimum(child_style, columns_, c.span, true);
        c.minimum = minimum_contribution(child_style.size.width, own_minimum(child_style.min_size.width, child_box.min_size.width),
                                         content_based, c.min_content, child_box.content_inset().width, margins);
        // A minimum the box carried across its ratio is a floor under the automatic one where that
        // is the content's; a scroll container's automatic minimum is zero and takes no such floor.
        if (content_based && child_style.min_size.width.is_auto() && child_box.min_size.width && !is_scroll_container(child_style)) {
            c.minimum = std::max(c.minimum, *child_box.min_size.width + margins);
        }
        contributions_.push_back(c);
    }
}

float GridAlgorithm::size_from_tracks(std::vector<Track> const& tracks, float gap, float inset, std::optional<float> min,
                                      std::optional<float> max) const
{
    float size = grid::span_size(tracks, {0, static_cast<int>(tracks.size())}, gap) + inset;
    if (inherent_) {
        size = clamp_size(size, min, max);
    }
    return std::max(size, inset);
}

void GridAlgorithm::size_columns()
{
    collect_column_contributions();
    // A width the content decides within definite room is its max-content width.
    Space::Kind width_constraint =
        input_.available.width.is_definite() ? Space::Kind::MaxContent : input_.available.width.kind;
    grid::size_tracks(columns_, contributions_, column_gap_,
                      axis_room(inner_.width, width_constraint, inherent_, box_.min_size.width, box_.max_size.width,
                                inset_.width));
    if (!known_.width) {
        known_.width = size_from_tracks(columns_, column_gap_, inset_.width, box_.min_size.width, box_.max_size.width);
        inner_.width = *known_.width - inset_.width;
    }
}

bool GridAlgorithm::keeps_first_height(SizingPass pass) const
{
    // A grid whose height its content decides keeps the height it sized first when it sizes its
    // columns again from its rows, as the browser has it: a ratio item's new width would otherwise
    // raise the very height it was sized from. The rows are sized again within that height and
    // follow the new widths. Items whose auto margins fit them to their content give the grid a
    // height that follows their new width.
    auto fills_area_from_rows = [&](GridItem const& item) {
        return !item.width_from_rows || (!item.margin_auto.left && !item.margin_auto.right);
    };
    return pass == SizingPass::AgainFromRows && !first_inner_.height &&
           std::all_of(items_.begin(), items_.end(), fills_area_from_rows);
}

void GridAlgorithm::fit_widths_in_areas()
{
    // Each item's width in its area, which the rows are then sized by.
    for (GridItem& item : items_) {
        item.area.width = grid::span_size(columns_, item.placement.column, column_gap_);
        item.box = tree_.box(item.node, {item.area.width, std::nullopt});
        std::optional<float> width = item.box.size.width;
        if (item.box.size_from_ratio.width) {
            // A width the ratio gives from the item's height still holds its content.
            width = cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {}, {item.area.width, std::nullopt},
                                            {Space::max_content(), Space::max_content()}})
                        .width;
        }
        if (!width) {
            float room = item.area.width - horizontal(item.box.margin);
            if (!item.margin_auto.left && !item.margin_auto.right) {
                width = std::max(clamp_size(room, item.box.min_size.width, item.box.max_size.width),
                                 item.box.content_inset().width);
            } else {
                width = fitted_width(item, {}, {item.area.width, std::nullopt});
            }
        }
        item.size.width = *width;
    }
}

void GridAlgorithm::collect_row_contributions()
{
    // The heights the items take at their widths.
    contributions_.clear();
    for (GridItem const& item : items_) {
        LayoutStyle const& child_style = tree_.style(item.node);
        float margins = vertical(item.box.margin);
        Contribution c{item.placement.row};
        c.min_content = c.max_content =
            cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {item.size.width, std::nullopt},
                                    {item.area.width, std::nullopt},
                                    {Space::definite(item.size.width), Space::max_content()}})
                .height +
            margins;
        c.minimum = minimum_contribution(child_style.size.height, item.box.min_size.height,
                                         content_based_minimum(child_style, rows_, c.span, false), c.min_content,
                                         item.box.content_inset().height, margins);
        contributions_.push_back(c);
    }
}

void GridAlgorithm::size_rows(SizingPass pass, bool height_kept)
{
    if (height_kept) {
        known_.height = first_height_;
        inner_.height = maybe_sub(first_height_, inset_.height);
    }
    collect_row_contributions();
    // A height the content decides is sized under no constraint: the rows grow to their limits.
    // Measured against the height its aspect ratio gives, the rows share that height, and the
    // content reaches past it only where they cannot fit in it.
    // A height a flex column gave from the content, to a grid whose own height is auto, is not
    // one the rows can share: they are sized as under an auto height (as the browser has it;
    // a grid with a height of its own shares the height it was given).
    // A height its ratio gives from a known width is the grid's own, content-sized or not.
    bool own_height = box_.size.height || (style_.aspect_ratio && first_known_.width);
    std::optional<float> rows_room =
        input_.content_sized.height && !own_height && !height_kept ? std::nullopt : inner_.height;
    // Rows sized again within a kept height that a max-height cut short still grow to what they
    // took the first time: the limit clamps the grid, not its rows. Not where the clamped height
    // is shared out or read: by a flexible row, or by an item whose width follows its rows
    // through a percentage height or limit, through a ratio (its own or a child's) where it is
    // stretched to them in a column its content sizes, or through a wrapping column's lines that
    // break within it; nor where the grid's own limit is a percentage of its containing block,
    // which the browser sizes the rows again within.
    bool any_flexible_row = std::any_of(rows_.begin(), rows_.end(), [](Track const& t) { return t.flexible(); });
    bool height_read = std::any_of(items_.begin(), items_.end(), [&](GridItem const& item) {
        LayoutStyle const& s = tree_.style(item.node);
        return item.width_from_rows && (height_is_percentage(s) || flex_wraps_columns(s) ||
                                        (item.height_from_rows && in_content_sized_column(item)));
    });
    if (height_kept && rows_room && !any_flexible_row && !height_read && !height_is_percentage(style_)) {
        rows_room = std::max(*rows_room, first_rows_total_);
    }
    if (!rows_room && input_.ratio_height) {
        rows_room = std::max(*input_.ratio_height - inset_.height, 0.0f);
    }
    // The rows a second pass will size the columns from are the rows as the content asks for
    // them: flexible rows that take the grid past its max-height are not yet sized within it.
    bool first_of_two = pass == SizingPass::First && widths_from_rows_;
    grid::size_tracks(rows_, contributions_, row_gap_,
                      axis_room(rows_room, Space::Kind::Definite, inherent_ && !first_of_two, box_.min_size.height,
                                box_.max_size.height, inset_.height));
    if (!known_.height) {
        known_.height = size_from_tracks(rows_, row_gap_, inset_.height, box_.min_size.height, box_.max_size.height);
        inner_.height = *known_.height - inset_.height;
    }
}

void GridAlgorithm::take_row_heights_for_second_pass()
{
    // The rows as they will be placed: auto rows stretched into the room the grid has.
    std::vector<Track> placed_rows = rows_;
    grid::position_tracks(placed_rows, 0.0f, row_gap_, inner_.height, style_.align_content);
    for (GridItem& item : items_) {
        if (item.width_from_rows) {
            item.rows_height = grid::span_size(placed_rows, item.placement.row, row_gap_);
        }
    }
    first_height_ = known_.height;
    first_rows_total_ = grid::span_size(rows_, {0, static_cast<int>(rows_.size())}, row_gap_);
    known_ = first_known_;
    inner_ = first_inner_;
}

void GridAlgorithm::fit_width_to_area(GridItem& item, KnownSize area) const
{
    // A height that resolves only against the area gives the width through the ratio now; a
    // stretched width, or one that auto margins fitted to the content, keeps within the height's
    // limits carried across the ratio, which the area's height now resolves.
    LayoutStyle const& child_style = tree_.style(item.node);
    if (child_style.aspect_ratio && child_style.size.width.is_auto() && !item.box.size_from_ratio.width) {
        item.size.width = std::max(clamp_size(item.size.width, item.box.min_size.width, item.box.max_size.width),
                                   item.box.content_inset().width);
    }
    if (item.box.size_from_ratio.width) {
        item.size.width = cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {}, area,
                                                  {Space::max_content(), Space::max_content()}})
                              .width;
    }
}

std::optional<float> GridAlgorithm::height_in_area(GridItem& item) const
{
    LayoutStyle const& child_style = tree_.style(item.node);
    // A height the ratio gives is the item's own, which its content may still raise: it is
    // not fixed here, and stretched only when stretching is asked for, not by default.
    // So is the height of an item with neither size set: its ratio gives it from its width.
    bool height_from_ratio = item.box.size_from_ratio.height;
    bool ratio_sized = child_style.aspect_ratio && child_style.size.width.is_auto() && child_style.size.height.is_auto();
    bool default_alignment = !child_style.align_self && !style_.align_items;
    std::optional<float> result = height_from_ratio ? std::nullopt : item.box.size.height;
    // Unless auto margins keep it from filling its area's width: then it fills the height and
    // the ratio gives the width from that, as it does where stretching is asked for.
    bool width_fitted = item.margin_auto.left || item.margin_auto.right;
    bool stretch = item.align == AlignItems::Stretch && child_style.size.height.is_auto() &&
                   !((height_from_ratio || ratio_sized) && default_alignment && !(ratio_sized && width_fitted)) &&
                   !item.margin_auto.top && !item.margin_auto.bottom;
    if (result || !stretch) {
        return result;
    }
    float stretched = std::max(clamp_size(item.area.height - vertical(item.box.margin), item.box.min_size.height,
                                          item.box.max_size.height),
                               item.box.content_inset().height);
    result = stretched;
    // Where stretching is asked for, the stretched height gives the width across the ratio, not
    // the area's width, which a ratio item is not stretched to.
    if (ratio_sized && *child_style.aspect_ratio > 0.0f) {
        float from_height = std::max(clamp_size(stretched * *child_style.aspect_ratio, item.box.min_size.width,
                                                item.box.max_size.width),
                                     item.box.content_inset().width);
        // Unless auto margins fit the width, nor narrower than its content where it neither
        // scrolls nor sets its minimum width: only its own maximum width caps that floor, not one
        // its maximum height carried across the ratio.
        if (!width_fitted && child_style.min_size.width.is_auto() && !is_scroll_container(child_style)) {
            KnownSize area{item.area.width, item.area.height};
            float content = cx_.compute(item.node, {RunMode::ComputeSize, SizingMode::ContentSize, {std::nullopt, stretched},
                                                    area, {Space::min_content(), Space::definite(stretched)}, {},
                                                    std::nullopt, true})
                                .width;
            from_height = std::max(from_height, maybe_min(content, child_style.max_size.width.resolve(area.width)).value());
        }
        item.size.width = from_height;
        // The stretched height holds, whatever the width's limits or its content made of the
        // width, and the content fits in it as in any definite height; but where auto margins
        // fit the width, the ratio gives the height back from it, which the content may raise.
        if (width_fitted) {
            result.reset();
        }
    }
    return result;
}

void GridAlgorithm::lay_out_item(GridItem& item)
{
    item.area.height = grid::span_size(rows_, item.placement.row, row_gap_);
    KnownSize area_known{item.area.width, item.area.height};
    item.box = tree_.box(item.node, area_known);
    fit_width_to_area(item, area_known);
    std::optional<float> height = height_in_area(item);
    // A width fitted to the content is measured again at the height the item now has, which
    // its children's percentages resolve against.
    bool width_fitted = item.margin_auto.left || item.margin_auto.right;
    if (height && width_fitted && !item.box.size.width && !tree_.style(item.node).aspect_ratio) {
        item.size.width = fitted_width(item, {std::nullopt, height}, area_known);
    }
    Size<float> laid = cx_.compute(item.node, {RunMode::PerformLayout, SizingMode::InherentSize, {item.size.width, height},
                                               area_known, {Space::definite(item.size.width), Space::definite(item.area.height)}});
    Edges<float> margin = item.box.margin;
    float free_x = item.area.width - laid.width - horizontal(margin);
    float free_y = item.area.height - laid.height - vertical(margin);
    // Auto margins share the free space (both centre the item, one pushes it to the other end; an
    // overflowing item sits at the start); without them the item's own alignment places it.
    float x = item.margin_auto.left && item.margin_auto.right ? std::max(free_x, 0.0f) / 2.0f
              : item.margin_auto.left                          ? std::max(free_x, 0.0f)
                                                               : 0.0f;
    float y = item.margin_auto.top && item.margin_auto.bottom ? std::max(free_y, 0.0f) / 2.0f
              : item.margin_auto.top                           ? std::max(free_y, 0.0f)
              : item.margin_auto.bottom                        ? 0.0f
                                                               : self_offset(item.align, free_y);
    LayoutStyle const& style = tree_.style(item.node);
    tree_.layout(item.node).location =
        Point<float>{columns_[static_cast<std::size_t>(item.placement.column.start)].offset + margin.left + x,
                     rows_[static_cast<std::size_t>(item.placement.row.start)].offset + margin.top + y} +
        relative_shift(style.position, style.inset, {item.area.width, item.area.height});
}

void GridAlgorithm::lay_out_absolute_children(Size<float> size)
{
    // An absolutely positioned child's containing block is the area its placement names.
    Edges<float> border = resolve_edges(style_.border, std::nullopt);
    for (NodeIndex child : tree_.children(node_)) {
        LayoutStyle const& child_style = tree_.style(child);
        if (child_style.position != Position::Absolute || child_style.display == Display::None) {
            continue;
        }
        auto [left, right] = absolute_area_edges(child_style.grid_column, explicit_columns_, columns_before_, columns_,
                                                 border.left, size.width - border.right, box_.padding_border.left);
        auto [top, bottom] = absolute_area_edges(child_style.grid_row, explicit_rows_, rows_before_, rows_, border.top,
                                                 size.height - border.bottom, box_.padding_border.top);
        Bounds<float> area{{left, top}, {std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)}};
        // An aligned child overflowing its area is kept within the grid's padding box, not the
        // area, as the browser has it.
        Bounds<float> padding_box{{border.left, border.top},
                                  {size.width - border.left - border.right, size.height - border.top - border.bottom}};
        AlignItems align = child_style.align_self.value_or(style_.align_items.value_or(AlignItems::Stretch));
        float down = self_offset(align, 1.0f);
        cx_.layout_absolute(child, area, {{left, top + down * area.size.height}, {0.0f, down}}, padding_box);
    }
}

Size<float> GridAlgorithm::run()
{
    box_ = tree_.box(node_, input_.parent_size);
    known_ = cx_.with_aspect_ratio(node_, input_, box_, cx_.outer_known_size(input_, box_), ratio_height_);
    if (size_answered(input_, style_, known_)) {
        return answer(known_);
    }
    inset_ = box_.content_inset();
    inner_ = {maybe_sub(known_.width, inset_.width), maybe_sub(known_.height, inset_.height)};
    column_gap_ = style_.gap.width.resolve_or_zero(inner_.width);
    row_gap_ = style_.gap.height.resolve_or_zero(inner_.height);

    columns_ = grid::explicit_tracks(style_.grid_template_columns);
    rows_ = grid::explicit_tracks(style_.grid_template_rows);
    explicit_columns_ = static_cast<int>(columns_.size());
    explicit_rows_ = static_cast<int>(rows_.size());
    collect_items();
    place_on_grid();
    find_widths_from_rows();

    first_known_ = known_;
    first_inner_ = inner_;
    for (SizingPass pass : {SizingPass::First, SizingPass::AgainFromRows}) {
        bool const width_from_content = !known_.width;
        size_columns();
        if (width_from_content && !widths_from_rows_ && size_answered(input_, style_, known_)) {
            return answer(known_);
        }
        grid::position_tracks(columns_, box_.padding_border.left, column_gap_, inner_.width, style_.justify_content);
        bool const height_kept = keeps_first_height(pass);
        fit_widths_in_areas();
        size_rows(pass, height_kept);
        if (pass == SizingPass::AgainFromRows || !widths_from_rows_) {
            break;
        }
        take_row_heights_for_second_pass();
    }
    Size<float> size{*known_.width, *known_.height};
    if (input_.run_mode == RunMode::ComputeSize) {
        return size;
    }
    grid::position_tracks(rows_, box_.padding_border.top, row_gap_, inner_.height, style_.align_content);
    for (GridItem& item : items_) {
        lay_out_item(item);
    }
    lay_out_absolute_children(size);
    return size;
}

}  // namespace

Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    return GridAlgorithm(cx, node, input).run();
}

}  // namespace vorn::layout::detail
