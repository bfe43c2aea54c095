#include <algorithm>
#include <utility>
#include <vector>

#include "vorn/layout/grid.h"

// Grid layout over what the styles express: explicit templates of repeated tracks (each
// minmax(0, 1fr), minmax(min-content, 1fr) or minmax(0, max-content)), implicit tracks sized
// `auto`, placement by line, span or auto, track sizing, content distribution, and item alignment
// in areas.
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

}  // namespace

Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    LayoutTree& tree = cx.tree();
    LayoutStyle const& style = tree.style(node);
    BoxModel box = tree.box(node, input.parent_size);
    std::optional<float> ratio_height;
    KnownSize known = cx.with_aspect_ratio(node, input, box, cx.outer_known_size(input, box), ratio_height);
    bool inherent = input.sizing_mode == SizingMode::InherentSize;
    if (size_answered(input, style, known)) {
        return answer(known);
    }
    Size<float> inset = box.content_inset();
    KnownSize inner{maybe_sub(known.width, inset.width), maybe_sub(known.height, inset.height)};
    float column_gap = style.gap.width.resolve_or_zero(inner.width);
    float row_gap = style.gap.height.resolve_or_zero(inner.height);

    std::vector<Track> columns = grid::explicit_tracks(style.grid_template_columns);
    std::vector<Track> rows = grid::explicit_tracks(style.grid_template_rows);
    int const explicit_columns = static_cast<int>(columns.size());
    int const explicit_rows = static_cast<int>(rows.size());
    std::vector<GridItem> items;
    std::vector<grid::Placement> placements;
    for (NodeIndex child : tree.children(node)) {
        LayoutStyle const& child_style = tree.style(child);
        if (child_style.display == Display::None) {
            cx.hide(child);
            continue;
        }
        if (child_style.position == Position::Absolute) {
            continue;
        }
        GridItem item;
        item.node = child;
        grid::Placement& p = item.placement;
        p.column = grid::resolve_placement(child_style.grid_column, explicit_columns, p.column_fixed);
        p.row = grid::resolve_placement(child_style.grid_row, explicit_rows, p.row_fixed);
        item.margin_auto = child_style.margin.map([](Dimension d) { return d.is_auto(); });
        item.align = child_style.align_self.value_or(style.align_items.value_or(AlignItems::Stretch));
        items.push_back(item);
    }
    // Tracks before the explicit grid that placements ask for: every index moves past them.
    int columns_before = 0;
    int rows_before = 0;
    for (GridItem const& item : items) {
        grid::Placement const& p = item.placement;
        columns_before = std::max(columns_before, p.column_fixed ? -p.column.start : 0);
        rows_before = std::max(rows_before, p.row_fixed ? -p.row.start : 0);
    }
    columns.insert(columns.begin(), static_cast<std::size_t>(columns_before), Track{TrackKind::Auto});
    rows.insert(rows.begin(), static_cast<std::size_t>(rows_before), Track{TrackKind::Auto});
    for (GridItem& item : items) {
        grid::Placement& p = item.placement;
        if (p.column_fixed) {
            p.column = {p.column.start + columns_before, p.column.end + columns_before};
        }
        if (p.row_fixed) {
            p.row = {p.row.start + rows_before, p.row.end + rows_before};
        }
        placements.push_back(p);
    }
    Size<int> counts = grid::place_items(placements, static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].placement = placements[i];
    }
    columns.resize(static_cast<std::size_t>(counts.width), Track{TrackKind::Auto});
    rows.resize(static_cast<std::size_t>(counts.height), Track{TrackKind::Auto});

    // An item whose width its aspect ratio gives from a height that resolves against its rows
    // contributes to the columns only once the rows are known: the columns and rows are then sized
    // again (once) with the heights of its rows, as the browser does.
    // An item with no size of its own that fills its rows takes their height as its own there; a
    // percentage width is no size of its own while the columns are not known.
    // So does an item holding a box whose width follows the height the rows give the item.
    // Found once per layout: what a box holds is looked through, at any depth.
    for (GridItem& item : items) {
        LayoutStyle const& s = tree.style(item.node);
        bool width_unset = s.size.width.is_auto() || s.size.width.kind == Dimension::Kind::Percent;
        item.height_from_rows = width_unset && s.size.height.is_auto() && item.align == AlignItems::Stretch &&
                                !item.margin_auto.top && !item.margin_auto.bottom &&
                                (s.aspect_ratio || holds_width_following_height(tree, item.node));
    }
    // So is one whose height limits are percentages of its rows, carried across the ratio, and a
    // wrapping flex column whose width its lines decide: they break at the height its rows give.
    // One without items has no lines to break, and does not wait.
    // Only columns whose size the content decides wait for its rows: minmax(0, 1fr) does not.
    auto has_items = [&](NodeIndex n) {
        auto const children = tree.children(n);
        return std::any_of(children.begin(), children.end(), [&](NodeIndex child) { return in_flow(tree.style(child)); });
    };
    auto in_content_sized_column = [&](GridItem const& item) {
        for (int i = item.placement.column.start; i < item.placement.column.end; ++i) {
            Track const& t = columns[static_cast<std::size_t>(i)];
            if (t.intrinsic_min() || t.intrinsic_max()) {
                return true;
            }
        }
        return false;
    };
    auto width_from_rows = [&](GridItem const& item) {
        LayoutStyle const& s = tree.style(item.node);
        bool width_unset = s.size.width.is_auto() || s.size.width.kind == Dimension::Kind::Percent;
        return (s.aspect_ratio && width_unset && height_is_percentage(s)) ||
               (flex_wraps_columns(s) && width_unset && s.size.height.kind != Dimension::Kind::Length &&
                in_content_sized_column(item) && has_items(item.node)) ||
               item.height_from_rows;
    };
    bool const widths_from_rows = std::any_of(items.begin(), items.end(), width_from_rows);
    // The width auto margins fit an item to: its content's, within its area.
    auto fitted_width = [&](GridItem const& item, KnownSize known, KnownSize parent) {
        auto width_for = [&](Space space) {
            return cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, known, parent,
                                          {space, Space::max_content()}})
                .width;
        };
        float room = item.area.width - horizontal(item.box.margin);
        return std::min(std::max(width_for(Space::min_content()), room), width_for(Space::max_content()));
    };
    std::vector<std::optional<float>> row_heights(items.size());
    KnownSize const first_known = known;
    KnownSize const first_inner = inner;
    std::vector<Contribution> contributions;
    std::optional<float> first_height;
    for (int pass = 0;; ++pass) {
        // Columns first, by the widths the items' content asks for. Percentages of the areas, which
        // are not known yet, count as auto (sizes) and zero (margins and padding). A width the
        // content decides within definite room is its max-content width.
        Space::Kind width_constraint =
            input.available.width.is_definite() ? Space::Kind::MaxContent : input.available.width.kind;
        contributions.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            GridItem const& item = items[i];
            LayoutStyle const& child_style = tree.style(item.node);
            KnownSize rows_known{std::nullopt, row_heights[i]};
            BoxModel child_box = tree.box(item.node, rows_known);
            float margins = horizontal(child_box.margin);
            KnownSize item_known{};
            if (row_heights[i] && item.height_from_rows) {
                item_known.height =
                    std::max(clamp_size(*row_heights[i] - vertical(child_box.margin), child_box.min_size.height,
                                        child_box.max_size.height),
                             child_box.content_inset().height);
            }
            auto width_for = [&](Space space) {
                auto width_at = [&](KnownSize const& at) {
                    return cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, at, rows_known,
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
            c.minimum = minimum_contribution(child_style.size.width, own_minimum(child_style.min_size.width, child_box.min_size.width),
                                             content_based_minimum(child_style, columns, c.span, true), c.min_content,
                                             child_box.content_inset().width, margins);
            // A minimum the box carried across its ratio is a floor under the automatic one.
            if (child_style.min_size.width.is_auto() && child_box.min_size.width) {
                c.minimum = std::max(c.minimum, *child_box.min_size.width + margins);
            }
            contributions.push_back(c);
        }
        grid::size_tracks(columns, contributions, column_gap,
                          axis_room(inner.width, width_constraint, inherent, box.min_size.width, box.max_size.width, inset.width));
        if (!known.width) {
            float width = grid::span_size(columns, {0, static_cast<int>(columns.size())}, column_gap) + inset.width;
            if (inherent) {
                width = clamp_size(width, box.min_size.width, box.max_size.width);
            }
            known.width = std::max(width, inset.width);
            inner.width = *known.width - inset.width;
            if (!widths_from_rows && size_answered(input, style, known)) {
                return answer(known);
            }
        }
        grid::position_tracks(columns, box.padding_border.left, column_gap, inner.width, style.justify_content);

        // Each item's width in its area, then rows by the heights the items take at those widths.
        // A grid whose height its content decides keeps the height it sized first when it sizes
        // its columns again from its rows, as the browser has it: a ratio item's new width would
        // otherwise raise the very height it was sized from. The rows are sized again within that
        // height and follow the new widths. Items whose auto margins fit them to their content
        // give the grid a height that follows their new width.
        auto fills_area_from_rows = [&](GridItem const& item) {
            return !width_from_rows(item) || (!item.margin_auto.left && !item.margin_auto.right);
        };
        bool const height_kept =
            pass == 1 && !first_inner.height && std::all_of(items.begin(), items.end(), fills_area_from_rows);
        for (GridItem& item : items) {
            item.area.width = grid::span_size(columns, item.placement.column, column_gap);
            item.box = tree.box(item.node, {item.area.width, std::nullopt});
            std::optional<float> width = item.box.size.width;
            if (item.box.size_from_ratio.width) {
                // A width the ratio gives from the item's height still holds its content.
                width = cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {}, {item.area.width, std::nullopt},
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
        if (height_kept) {
            known.height = first_height;
            inner.height = maybe_sub(first_height, inset.height);
        }
        contributions.clear();
        for (GridItem const& item : items) {
            LayoutStyle const& child_style = tree.style(item.node);
            float margins = vertical(item.box.margin);
            Contribution c{item.placement.row};
            c.min_content = c.max_content =
                cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {item.size.width, std::nullopt},
                                       {item.area.width, std::nullopt},
                                       {Space::definite(item.size.width), Space::max_content()}})
                    .height +
                margins;
            c.minimum = minimum_contribution(child_style.size.height, item.box.min_size.height,
                                             content_based_minimum(child_style, rows, c.span, false), c.min_content,
                                             item.box.content_inset().height, margins);
            contributions.push_back(c);
        }
        // A height the content decides is sized under no constraint: the rows grow to their limits.
        // Measured against the height its aspect ratio gives, the rows share that height, and the
        // content reaches past it only where they cannot fit in it.
        // A height a flex column gave from the content, to a grid whose own height is auto, is not
        // one the rows can share: they are sized as under an auto height (as the browser has it;
        // a grid with a height of its own shares the height it was given).
        // A height its ratio gives from a known width is the grid's own, content-sized or not.
        bool own_height = box.size.height || (style.aspect_ratio && first_known.width);
        std::optional<float> rows_room =
            input.content_sized.height && !own_height && !height_kept ? std::nullopt : inner.height;
        if (!rows_room && input.ratio_height) {
            rows_room = std::max(*input.ratio_height - inset.height, 0.0f);
        }
        // The rows a second pass will size the columns from are the rows as the content asks for
        // them: flexible rows that take the grid past its max-height are not yet sized within it.
        bool first_of_two = pass == 0 && widths_from_rows;
        grid::size_tracks(rows, contributions, row_gap,
                          axis_room(rows_room, Space::Kind::Definite, inherent && !first_of_two, box.min_size.height,
                                    box.max_size.height, inset.height));
        if (!known.height) {
            float height = grid::span_size(rows, {0, static_cast<int>(rows.size())}, row_gap) + inset.height;
            if (inherent) {
                height = clamp_size(height, box.min_size.height, box.max_size.height);
            }
            known.height = std::max(height, inset.height);
            inner.height = *known.height - inset.height;
        }
        if (pass == 1 || !widths_from_rows) {
            break;
        }
        // The rows as they will be placed: auto rows stretched into the room the grid has.
        std::vector<Track> placed_rows = rows;
        grid::position_tracks(placed_rows, 0.0f, row_gap, inner.height, style.align_content);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (width_from_rows(items[i])) {
                row_heights[i] = grid::span_size(placed_rows, items[i].placement.row, row_gap);
            }
        }
        first_height = known.height;
        known = first_known;
        inner = first_inner;
    }
    Size<float> size{*known.width, *known.height};
    if (input.run_mode == RunMode::ComputeSize) {
        return size;
    }
    grid::position_tracks(rows, box.padding_border.top, row_gap, inner.height, style.align_content);

    for (GridItem& item : items) {
        item.area.height = grid::span_size(rows, item.placement.row, row_gap);
        KnownSize area_known{item.area.width, item.area.height};
        item.box = tree.box(item.node, area_known);
        LayoutStyle const& child_style = tree.style(item.node);
        // A height that resolves only against the area gives the width through the ratio now; a
        // stretched width keeps within the height's limits carried across the ratio, which the
        // area's height now resolves.
        if (child_style.aspect_ratio && child_style.size.width.is_auto() && !item.box.size_from_ratio.width &&
            !item.margin_auto.left && !item.margin_auto.right) {
            item.size.width = std::max(clamp_size(item.size.width, item.box.min_size.width, item.box.max_size.width),
                                       item.box.content_inset().width);
        }
        if (item.box.size_from_ratio.width) {
            item.size.width = cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {}, area_known,
                                                     {Space::max_content(), Space::max_content()}})
                                  .width;
        }
        // A height the ratio gives is the item's own, which its content may still raise: it is
        // not fixed here, and stretched only when stretching is asked for, not by default.
        // So is the height of an item with neither size set: its ratio gives it from its width.
        bool height_from_ratio = item.box.size_from_ratio.height;
        bool ratio_sized = child_style.aspect_ratio && child_style.size.width.is_auto() && child_style.size.height.is_auto();
        bool default_alignment = !child_style.align_self && !style.align_items;
        std::optional<float> height = height_from_ratio ? std::nullopt : item.box.size.height;
        // Unless auto margins keep it from filling its area's width: then it fills the height and
        // the ratio gives the width from that, as it does where stretching is asked for.
        bool width_fitted = item.margin_auto.left || item.margin_auto.right;
        std::optional<float> least_height;
        bool stretch = item.align == AlignItems::Stretch && child_style.size.height.is_auto() &&
                       !((height_from_ratio || ratio_sized) && default_alignment && !(ratio_sized && width_fitted)) &&
                       !item.margin_auto.top && !item.margin_auto.bottom;
        if (!height && stretch) {
            height = std::max(clamp_size(item.area.height - vertical(item.box.margin), item.box.min_size.height,
                                         item.box.max_size.height),
                              item.box.content_inset().height);
            // Where stretching is asked for and the width fills the area too, the stretched
            // height is a least height, carried across the ratio to the width: the item is as
            // wide as the wider of the two, and no lower than the area where its width's limits
            // hold it narrower.
            if (ratio_sized && *child_style.aspect_ratio > 0.0f) {
                float from_height = std::max(clamp_size(*height * *child_style.aspect_ratio, item.box.min_size.width,
                                                        item.box.max_size.width),
                                             item.box.content_inset().width);
                item.size.width = width_fitted ? from_height : std::max(item.size.width, from_height);
                if (!width_fitted) {
                    least_height = height;
                }
                // The ratio gives the height back from that width, which its limits may have
                // narrowed and which its content may still raise.
                height.reset();
            }
        }
        // A width fitted to the content is measured again at the height the item now has, which
        // its children's percentages resolve against.
        if (height && width_fitted && !item.box.size.width && !child_style.aspect_ratio) {
            item.size.width = fitted_width(item, {std::nullopt, height}, area_known);
        }
        auto perform = [&] {
            return cx.compute(item.node, {RunMode::PerformLayout, SizingMode::InherentSize, {item.size.width, height},
                                          area_known,
                                          {Space::definite(item.size.width), Space::definite(item.area.height)}});
        };
        Size<float> laid = perform();
        if (least_height && laid.height < *least_height) {
            height = least_height;
            laid = perform();
        }
        Edges<float> margin = item.box.margin;
        float free_x = item.area.width - laid.width - horizontal(margin);
        float free_y = item.area.height - laid.height - vertical(margin);
        float x = item.margin_auto.left && item.margin_auto.right ? std::max(free_x, 0.0f) / 2.0f
                  : item.margin_auto.left                          ? std::max(free_x, 0.0f)
                                                                   : 0.0f;
        float y = item.margin_auto.top && item.margin_auto.bottom ? std::max(free_y, 0.0f) / 2.0f
                  : item.margin_auto.top                           ? std::max(free_y, 0.0f)
                  : item.margin_auto.bottom                        ? 0.0f
                                                                   : self_offset(item.align, free_y);
        tree.layout(item.node).location = {
            columns[static_cast<std::size_t>(item.placement.column.start)].offset + margin.left + x,
            rows[static_cast<std::size_t>(item.placement.row.start)].offset + margin.top + y};
    }

    // An absolutely positioned child's containing block is the area its placement names.
    Edges<float> border = resolve_edges(style.border, std::nullopt);
    for (NodeIndex child : tree.children(node)) {
        LayoutStyle const& child_style = tree.style(child);
        if (child_style.position != Position::Absolute || child_style.display == Display::None) {
            continue;
        }
        auto [left, right] = absolute_area_edges(child_style.grid_column, explicit_columns, columns_before, columns,
                                                 border.left, size.width - border.right, box.padding_border.left);
        auto [top, bottom] = absolute_area_edges(child_style.grid_row, explicit_rows, rows_before, rows, border.top,
                                                 size.height - border.bottom, box.padding_border.top);
        Bounds<float> area{{left, top}, {std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)}};
        // An aligned child overflowing its area is kept within the grid's padding box, not the
        // area, as the browser has it.
        Bounds<float> padding_box{{border.left, border.top},
                                  {size.width - border.left - border.right, size.height - border.top - border.bottom}};
        cx.layout_absolute(
            child, area,
            [&](Size<float> outer) {
                AlignItems align = child_style.align_self.value_or(style.align_items.value_or(AlignItems::Stretch));
                return Point<float>{left, top + self_offset(align, area.size.height - outer.height)};
            },
            padding_box);
    }
    return size;
}

}  // namespace vorn::layout::detail
