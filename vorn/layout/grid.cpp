#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "vorn/layout/compute.h"

// Grid layout over what the styles express: explicit templates of repeated tracks (each
// minmax(0, 1fr), minmax(min-content, 1fr) or minmax(0, max-content)), implicit tracks sized
// `auto`, placement by line, span or auto (row flow, sparse), the track sizing algorithm of CSS
// Grid section 11 for those sizing functions, content distribution, and item alignment in areas.
namespace vorn::layout::detail {

namespace {

enum class TrackKind : std::uint8_t {
    FlexFromZero,        // minmax(0, 1fr)
    FlexFromMinContent,  // minmax(min-content, 1fr)
    UpToMaxContent,      // minmax(0, max-content)
    Auto,                // an implicit track: minmax(auto, auto)
};

struct Track {
    TrackKind kind = TrackKind::Auto;
    float base = 0.0f;
    float limit = 0.0f;  // infinite for flexible tracks until they are expanded
    float offset = 0.0f;

    bool flexible() const { return kind == TrackKind::FlexFromZero || kind == TrackKind::FlexFromMinContent; }
    bool intrinsic_min() const { return kind == TrackKind::FlexFromMinContent || kind == TrackKind::Auto; }
    bool intrinsic_max() const { return kind == TrackKind::UpToMaxContent || kind == TrackKind::Auto; }
};

struct Span {
    int start = 0;
    int end = 1;
    int count() const { return end - start; }
};

struct GridItem {
    NodeIndex node = no_node;
    Span column;
    Span row;
    bool column_fixed = false;
    bool row_fixed = false;
    BoxModel box;
    Edges<bool> margin_auto{};
    AlignItems align = AlignItems::Stretch;
    Size<float> area{};
    Size<float> size{};
};

std::vector<Track> explicit_tracks(std::vector<TrackRepetition> const& repetitions)
{
    std::vector<Track> tracks;
    for (TrackRepetition const& r : repetitions) {
        TrackKind kind = r.sizing == GridTrackMinSize::Zero         ? TrackKind::FlexFromZero
                         : r.sizing == GridTrackMinSize::MinContent ? TrackKind::FlexFromMinContent
                                                                    : TrackKind::UpToMaxContent;
        tracks.insert(tracks.end(), r.count, Track{kind});
    }
    return tracks;
}

// A placement's start and end as 0-based track indices: a definite span, or only a span length
// for auto placement (`fixed` false). A line before the explicit grid gives a negative index: the
// implicit tracks it asks for are added before the explicit ones.
Span resolve_placement(GridLocation::Range const& range, int explicit_count, bool& fixed)
{
    auto line_index = [&](GridPlacement const& p) {
        int n = p.value;
        return n > 0 ? n - 1 : explicit_count + 1 + n;
    };
    auto span_of = [](GridPlacement const& p) { return std::max(1, static_cast<int>(p.value)); };
    using Kind = GridPlacement::Kind;
    GridPlacement const& s = range.start;
    GridPlacement const& e = range.end;
    fixed = true;
    if (s.kind == Kind::Line && e.kind == Kind::Line) {
        int a = line_index(s);
        int b = line_index(e);
        if (a == b) {
            return {a, a + 1};
        }
        return {std::min(a, b), std::max(a, b)};
    }
    if (s.kind == Kind::Line) {
        int a = line_index(s);
        return {a, a + (e.kind == Kind::Span ? span_of(e) : 1)};
    }
    if (e.kind == Kind::Line) {
        int b = line_index(e);
        int span = s.kind == Kind::Span ? span_of(s) : 1;
        return {b - span, b};
    }
    fixed = false;
    return {0, s.kind == Kind::Span ? span_of(s) : e.kind == Kind::Span ? span_of(e) : 1};
}

class Occupancy {
public:
    explicit Occupancy(int columns) : columns_(columns) {}
    bool free(Span rows, Span cols) const
    {
        for (int r = rows.start; r < rows.end; ++r) {
            for (int c = cols.start; c < cols.end; ++c) {
                if (taken(r, c)) {
                    return false;
                }
            }
        }
        return true;
    }
    void take(Span rows, Span cols)
    {
        for (int r = rows.start; r < rows.end; ++r) {
            for (int c = cols.start; c < cols.end; ++c) {
                std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
                if (cells_.size() <= i) {
                    cells_.resize(i + 1, false);
                }
                cells_[i] = true;
            }
        }
    }

private:
    bool taken(int r, int c) const
    {
        std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
        return i < cells_.size() && cells_[i];
    }
    int columns_;
    std::vector<bool> cells_;
};

// Places every item: definite areas first, then items with a definite row, then the rest by the
// row-major cursor. Answers the number of columns and rows, implicit ones included.
Size<int> place_items(std::vector<GridItem>& items, int explicit_columns, int explicit_rows)
{
    int columns = explicit_columns;
    for (GridItem const& item : items) {
        columns = std::max(columns, item.column_fixed ? item.column.end : item.column.count());
    }
    Occupancy occupied(columns);
    for (GridItem& item : items) {
        if (item.row_fixed && item.column_fixed) {
            occupied.take(item.row, item.column);
        }
    }
    for (GridItem& item : items) {
        if (item.row_fixed && !item.column_fixed) {
            int span = item.column.count();
            int start = 0;
            while (start + span <= columns && !occupied.free(item.row, {start, start + span})) {
                ++start;
            }
            if (start + span > columns) {
                start = 0;
            }
            item.column = {start, start + span};
            occupied.take(item.row, item.column);
        }
    }
    int cursor_row = 0;
    int cursor_column = 0;
    for (GridItem& item : items) {
        if (item.row_fixed) {
            continue;
        }
        int span_rows = item.row.count();
        if (item.column_fixed) {
            if (item.column.start < cursor_column) {
                ++cursor_row;
            }
            cursor_column = item.column.start;
            while (!occupied.free({cursor_row, cursor_row + span_rows}, item.column)) {
                ++cursor_row;
            }
        } else {
            int span = std::min(item.column.count(), columns);
            for (;;) {
                while (cursor_column + span <= columns &&
                       !occupied.free({cursor_row, cursor_row + span_rows}, {cursor_column, cursor_column + span})) {
                    ++cursor_column;
                }
                if (cursor_column + span <= columns) {
                    break;
                }
                ++cursor_row;
                cursor_column = 0;
            }
            item.column = {cursor_column, cursor_column + span};
        }
        item.row = {cursor_row, cursor_row + span_rows};
        occupied.take(item.row, item.column);
        if (item.column_fixed) {
            cursor_column = item.column.start;
        } else {
            cursor_column = item.column.end;
        }
    }
    int rows = explicit_rows;
    for (GridItem const& item : items) {
        rows = std::max(rows, item.row.end);
    }
    return {columns, rows};
}

// The track sizing algorithm for one axis. `contribution(item, min_content)` answers an item's
// outer min-content or max-content size along the axis.
template <typename Contribution>
void size_tracks(std::vector<Track>& tracks, std::vector<GridItem> const& items, bool columns, float gap, Space room,
                 std::optional<float> definite, Contribution&& contribution)
{
    auto span_of = [&](GridItem const& item) { return columns ? item.column : item.row; };
    float const infinity = std::numeric_limits<float>::infinity();
    for (Track& t : tracks) {
        t.base = 0.0f;
        t.limit = t.flexible() ? infinity : 0.0f;
    }
    // Items of one track.
    for (GridItem const& item : items) {
        Span span = span_of(item);
        if (span.count() != 1) {
            continue;
        }
        Track& t = tracks[static_cast<std::size_t>(span.start)];
        if (t.intrinsic_min()) {
            t.base = std::max(t.base, contribution(item, true));
        }
        if (t.intrinsic_max()) {
            t.limit = std::max(t.limit, contribution(item, false));
        }
    }
    // Items spanning several tracks share their extra size out equally.
    for (GridItem const& item : items) {
        Span span = span_of(item);
        if (span.count() < 2) {
            continue;
        }
        bool crosses_flexible = false;
        float used = gap * static_cast<float>(span.count() - 1);
        float used_limit = used;
        for (int i = span.start; i < span.end; ++i) {
            Track const& t = tracks[static_cast<std::size_t>(i)];
            crosses_flexible = crosses_flexible || t.flexible();
            used += t.base;
            used_limit += std::isinf(t.limit) ? t.base : std::max(t.limit, t.base);
        }
        std::vector<Track*> takers;
        for (int i = span.start; i < span.end; ++i) {
            Track& t = tracks[static_cast<std::size_t>(i)];
            if (t.intrinsic_min() && (!crosses_flexible || t.flexible())) {
                takers.push_back(&t);
            }
        }
        float extra = contribution(item, true) - used;
        if (extra > 0.0f && !takers.empty()) {
            for (Track* t : takers) {
                t->base += extra / static_cast<float>(takers.size());
            }
        }
        used_limit = gap * static_cast<float>(span.count() - 1);
        for (int i = span.start; i < span.end; ++i) {
            Track const& t = tracks[static_cast<std::size_t>(i)];
            used_limit += std::isinf(t.limit) ? t.base : std::max(t.limit, t.base);
        }
        if (!crosses_flexible) {
            std::vector<Track*> growers;
            for (int i = span.start; i < span.end; ++i) {
                Track& t = tracks[static_cast<std::size_t>(i)];
                if (t.intrinsic_max()) {
                    growers.push_back(&t);
                }
            }
            float extra_limit = contribution(item, false) - used_limit;
            if (extra_limit > 0.0f && !growers.empty()) {
                for (Track* t : growers) {
                    t->limit = std::max(t->limit, t->base) + extra_limit / static_cast<float>(growers.size());
                }
            }
        }
    }
    for (Track& t : tracks) {
        if (!t.flexible() && t.limit < t.base) {
            t.limit = t.base;
        }
    }

    float gaps = tracks.empty() ? 0.0f : gap * static_cast<float>(tracks.size() - 1);
    auto used_space = [&] {
        float sum = gaps;
        for (Track const& t : tracks) {
            sum += t.base;
        }
        return sum;
    };

    // Maximize the tracks that grow up to their content.
    if (definite) {
        float free = *definite - used_space();
        std::vector<Track*> growable;
        for (Track& t : tracks) {
            if (!t.flexible() && t.limit > t.base) {
                growable.push_back(&t);
            }
        }
        while (free > 0.001f && !growable.empty()) {
            float share = free / static_cast<float>(growable.size());
            std::vector<Track*> still;
            for (Track* t : growable) {
                float grow = std::min(share, t->limit - t->base);
                t->base += grow;
                free -= grow;
                if (t->limit > t->base + 0.001f) {
                    still.push_back(t);
                }
            }
            growable = std::move(still);
        }
    } else if (room.kind == Space::Kind::MaxContent) {
        for (Track& t : tracks) {
            if (!t.flexible()) {
                t.base = t.limit;
            }
        }
    }

    // Expand the flexible tracks by the size of one fr.
    bool any_flexible = std::any_of(tracks.begin(), tracks.end(), [](Track const& t) { return t.flexible(); });
    if (any_flexible && room.kind != Space::Kind::MinContent) {
        float fr = 0.0f;
        if (definite) {
            std::vector<bool> inflexible(tracks.size(), false);
            for (;;) {
                float leftover = *definite - gaps;
                float flex_sum = 0.0f;
                for (std::size_t i = 0; i < tracks.size(); ++i) {
                    if (tracks[i].flexible() && !inflexible[i]) {
                        flex_sum += 1.0f;
                    } else {
                        leftover -= tracks[i].base;
                    }
                }
                fr = flex_sum > 0.0f ? std::max(leftover, 0.0f) / flex_sum : 0.0f;
                bool changed = false;
                for (std::size_t i = 0; i < tracks.size(); ++i) {
                    if (tracks[i].flexible() && !inflexible[i] && tracks[i].base > fr) {
                        inflexible[i] = true;
                        changed = true;
                    }
                }
                if (!changed) {
                    break;
                }
            }
        } else {
            for (Track const& t : tracks) {
                if (t.flexible()) {
                    fr = std::max(fr, t.base);
                }
            }
            for (GridItem const& item : items) {
                Span span = span_of(item);
                float fixed = gap * static_cast<float>(span.count() - 1);
                float flex_count = 0.0f;
                for (int i = span.start; i < span.end; ++i) {
                    Track const& t = tracks[static_cast<std::size_t>(i)];
                    if (t.flexible()) {
                        flex_count += 1.0f;
                    } else {
                        fixed += t.base;
                    }
                }
                if (flex_count > 0.0f) {
                    fr = std::max(fr, (contribution(item, false) - fixed) / flex_count);
                }
            }
        }
        for (Track& t : tracks) {
            if (t.flexible()) {
                t.base = std::max(t.base, fr);
            }
        }
    }
    for (Track& t : tracks) {
        t.limit = t.base;
    }
}

// Offsets of the tracks along one axis by the content distribution; `normal` stretches the
// implicit (auto) tracks.
void position_tracks(std::vector<Track>& tracks, float start, float gap, std::optional<float> inner,
                     std::optional<AlignContent> alignment)
{
    float used = tracks.empty() ? 0.0f : gap * static_cast<float>(tracks.size() - 1);
    for (Track const& t : tracks) {
        used += t.base;
    }
    float free = inner ? *inner - used : 0.0f;
    AlignContent mode = alignment.value_or(AlignContent::Stretch);
    if (mode == AlignContent::Stretch && free > 0.0f) {
        std::size_t autos = static_cast<std::size_t>(
            std::count_if(tracks.begin(), tracks.end(), [](Track const& t) { return t.kind == TrackKind::Auto; }));
        if (autos > 0) {
            for (Track& t : tracks) {
                if (t.kind == TrackKind::Auto) {
                    t.base += free / static_cast<float>(autos);
                }
            }
            free = 0.0f;
        }
    }
    float before = 0.0f;
    float between = 0.0f;
    auto n = static_cast<float>(tracks.size());
    switch (mode) {
    case AlignContent::End:
    case AlignContent::FlexEnd: before = free; break;
    case AlignContent::Center: before = free / 2.0f; break;
    case AlignContent::SpaceBetween:
        if (free > 0.0f && tracks.size() > 1) {
            between = free / (n - 1.0f);
        }
        break;
    case AlignContent::SpaceAround:
        if (free > 0.0f && !tracks.empty()) {
            between = free / n;
            before = between / 2.0f;
        }
        break;
    case AlignContent::SpaceEvenly:
        if (free > 0.0f) {
            between = free / (n + 1.0f);
            before = between;
        }
        break;
    case AlignContent::Start:
    case AlignContent::FlexStart:
    case AlignContent::Stretch: break;
    }
    float cursor = start + before;
    for (Track& t : tracks) {
        t.offset = cursor;
        cursor += t.base + gap + between;
    }
}

float area_size(std::vector<Track> const& tracks, Span span, float gap)
{
    float size = gap * static_cast<float>(span.count() - 1);
    for (int i = span.start; i < span.end; ++i) {
        size += tracks[static_cast<std::size_t>(i)].base;
    }
    return size;
}

// The edges along one axis of an absolutely positioned child's area: the lines its placement names
// (relative to the container's border box), or the padding edge where it names none, only a span,
// or a line the grid does not have. Such a child never adds tracks.
std::pair<float, float> absolute_area_edges(GridLocation::Range const& range, int explicit_count, int tracks_before,
                                            std::vector<Track> const& tracks, float padding_start, float padding_end)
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
    auto exists = [&](std::optional<int> line) { return line && count > 0 && *line >= 0 && *line <= count; };
    auto track = [&](int i) -> Track const& { return tracks[static_cast<std::size_t>(i)]; };
    float start_edge = !exists(start) ? padding_start
                       : *start < count ? track(*start).offset
                                        : track(count - 1).offset + track(count - 1).base;
    float end_edge = !exists(end) ? padding_end : *end > 0 ? track(*end - 1).offset + track(*end - 1).base : track(0).offset;
    return {start_edge, end_edge};
}

float self_offset(AlignItems align, float free)
{
    switch (align) {
    case AlignItems::End:
    case AlignItems::FlexEnd: return free;
    case AlignItems::Center: return free / 2.0f;
    case AlignItems::Start:
    case AlignItems::FlexStart:
    case AlignItems::Baseline:
    case AlignItems::Stretch: break;
    }
    return 0.0f;
}

}  // namespace

Size<float> grid_layout(Computer& cx, NodeIndex node, LayoutInput const& input)
{
    LayoutTree& tree = cx.tree();
    LayoutStyle const& style = tree.style(node);
    BoxModel box = resolve_box(style, input.parent_size);
    KnownSize known = cx.outer_known_size(input, box);
    bool inherent = input.sizing_mode == SizingMode::InherentSize;
    if (inherent) {
        known = apply_aspect_ratio(known, style.aspect_ratio);
    }
    if (input.run_mode == RunMode::ComputeSize && known.width && known.height) {
        return {*known.width, *known.height};
    }
    Size<float> inset = box.content_inset();
    KnownSize inner{maybe_sub(known.width, inset.width), maybe_sub(known.height, inset.height)};
    float column_gap = style.gap.width.resolve_or_zero(inner.width);
    float row_gap = style.gap.height.resolve_or_zero(inner.height);

    std::vector<Track> columns = explicit_tracks(style.grid_template_columns);
    std::vector<Track> rows = explicit_tracks(style.grid_template_rows);
    int const explicit_columns = static_cast<int>(columns.size());
    int const explicit_rows = static_cast<int>(rows.size());
    std::vector<GridItem> items;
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
        item.column = resolve_placement(child_style.grid_column, static_cast<int>(columns.size()), item.column_fixed);
        item.row = resolve_placement(child_style.grid_row, static_cast<int>(rows.size()), item.row_fixed);
        item.margin_auto = child_style.margin.map([](Dimension d) { return d.is_auto(); });
        item.align = child_style.align_self.value_or(style.align_items.value_or(AlignItems::Stretch));
        items.push_back(item);
    }
    // Tracks before the explicit grid that placements ask for: every index moves past them.
    int columns_before = 0;
    int rows_before = 0;
    for (GridItem const& item : items) {
        columns_before = std::max(columns_before, item.column_fixed ? -item.column.start : 0);
        rows_before = std::max(rows_before, item.row_fixed ? -item.row.start : 0);
    }
    columns.insert(columns.begin(), static_cast<std::size_t>(columns_before), Track{TrackKind::Auto});
    rows.insert(rows.begin(), static_cast<std::size_t>(rows_before), Track{TrackKind::Auto});
    for (GridItem& item : items) {
        if (item.column_fixed) {
            item.column = {item.column.start + columns_before, item.column.end + columns_before};
        }
        if (item.row_fixed) {
            item.row = {item.row.start + rows_before, item.row.end + rows_before};
        }
    }
    Size<int> counts = place_items(items, static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    columns.resize(static_cast<std::size_t>(counts.width), Track{TrackKind::Auto});
    rows.resize(static_cast<std::size_t>(counts.height), Track{TrackKind::Auto});

    // Columns first: contributions are widths the content asks for.
    Space width_room = inner.width ? Space::definite(*inner.width)
                                   : space_sub(input.available.width, horizontal(box.margin) + inset.width);
    if (!inner.width && width_room.is_definite()) {
        width_room = Space::max_content();
    }
    size_tracks(columns, items, true, column_gap, width_room, inner.width, [&](GridItem const& item, bool min_content) {
        BoxModel child_box = resolve_box(tree.style(item.node), {std::nullopt, std::nullopt});
        Size<float> size =
            cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {}, {std::nullopt, std::nullopt},
                                   {min_content ? Space::min_content() : Space::max_content(), Space::max_content()}});
        return size.width + horizontal(child_box.margin);
    });
    float content_width = area_size(columns, {0, static_cast<int>(columns.size())}, column_gap);
    if (!known.width) {
        float width = content_width + inset.width;
        if (inherent) {
            width = clamp_size(width, box.min_size.width, box.max_size.width);
        }
        known.width = std::max(width, inset.width);
        inner.width = *known.width - inset.width;
    }
    position_tracks(columns, box.padding_border.left, column_gap, inner.width, style.justify_content);

    // Each item's width in its area, then rows by the heights the items take at those widths.
    for (GridItem& item : items) {
        item.area.width = area_size(columns, item.column, column_gap);
        LayoutStyle const& child_style = tree.style(item.node);
        item.box = resolve_box(child_style, {item.area.width, std::nullopt});
        std::optional<float> width = item.box.size.width;
        if (!width) {
            float room = item.area.width - horizontal(item.box.margin);
            if (!item.margin_auto.left && !item.margin_auto.right) {
                width = std::max(clamp_size(room, item.box.min_size.width, item.box.max_size.width),
                                 item.box.content_inset().width);
            } else {
                float narrowest = cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {},
                                                         {item.area.width, std::nullopt},
                                                         {Space::min_content(), Space::max_content()}})
                                      .width;
                float widest = cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize, {},
                                                      {item.area.width, std::nullopt},
                                                      {Space::max_content(), Space::max_content()}})
                                   .width;
                width = std::min(std::max(narrowest, room), widest);
            }
        }
        item.size.width = *width;
    }
    Space height_room = inner.height ? Space::definite(*inner.height) : Space::max_content();
    size_tracks(rows, items, false, row_gap, height_room, inner.height, [&](GridItem const& item, bool) {
        Size<float> size = cx.compute(item.node, {RunMode::ComputeSize, SizingMode::InherentSize,
                                                  {item.size.width, std::nullopt}, {item.area.width, std::nullopt},
                                                  {Space::definite(item.size.width), Space::max_content()}});
        return size.height + vertical(item.box.margin);
    });
    float content_height = area_size(rows, {0, static_cast<int>(rows.size())}, row_gap);
    if (!known.height) {
        float height = content_height + inset.height;
        if (inherent) {
            height = clamp_size(height, box.min_size.height, box.max_size.height);
        }
        known.height = std::max(height, inset.height);
        inner.height = *known.height - inset.height;
    }
    Size<float> size{*known.width, *known.height};
    if (input.run_mode == RunMode::ComputeSize) {
        return size;
    }
    position_tracks(rows, box.padding_border.top, row_gap, inner.height, style.align_content);

    for (GridItem& item : items) {
        item.area.height = area_size(rows, item.row, row_gap);
        KnownSize area_known{item.area.width, item.area.height};
        item.box = resolve_box(tree.style(item.node), area_known);
        LayoutStyle const& child_style = tree.style(item.node);
        std::optional<float> height = item.box.size.height;
        bool stretch = item.align == AlignItems::Stretch && child_style.size.height.is_auto() &&
                       !item.margin_auto.top && !item.margin_auto.bottom;
        if (!height && stretch) {
            height = std::max(clamp_size(item.area.height - vertical(item.box.margin), item.box.min_size.height,
                                         item.box.max_size.height),
                              item.box.content_inset().height);
        }
        Size<float> laid = cx.compute(item.node, {RunMode::PerformLayout, SizingMode::InherentSize,
                                                  {item.size.width, height}, area_known,
                                                  {Space::definite(item.size.width), Space::definite(item.area.height)}});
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
        tree.layout(item.node).location = {columns[static_cast<std::size_t>(item.column.start)].offset + margin.left + x,
                                           rows[static_cast<std::size_t>(item.row.start)].offset + margin.top + y};
    }

    // An absolutely positioned child's containing block is the area its placement names.
    Edges<float> border = resolve_edges(style.border, std::nullopt);
    for (NodeIndex child : tree.children(node)) {
        LayoutStyle const& child_style = tree.style(child);
        if (child_style.position != Position::Absolute || child_style.display == Display::None) {
            continue;
        }
        auto [left, right] = absolute_area_edges(child_style.grid_column, explicit_columns, columns_before, columns,
                                                 border.left, size.width - border.right);
        auto [top, bottom] = absolute_area_edges(child_style.grid_row, explicit_rows, rows_before, rows, border.top,
                                                 size.height - border.bottom);
        Bounds<float> area{{left, top}, {std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)}};
        cx.layout_absolute(child, area, [&](Size<float> child_size) {
            Edges<float> margin = resolve_margin(child_style.margin, area.size.width);
            AlignItems align = child_style.align_self.value_or(style.align_items.value_or(AlignItems::Stretch));
            float free_y = area.size.height - child_size.height - vertical(margin);
            return Point<float>{left + margin.left, top + margin.top + self_offset(align, free_y)};
        });
    }
    return size;
}

}  // namespace vorn::layout::detail
