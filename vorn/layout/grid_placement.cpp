/*
 * Resolves each item's placement lines to 0-based track spans, then finds an area for every item
 * left without one on some axis. Items fixed on both axes mark their cells first, items locked to
 * a row come next, and the rest follow in list order behind a cursor that never goes back. The
 * passes share one record of taken cells and a column count, which must be final before the cursor
 * pass starts wrapping rows by it.
 */
#include <algorithm>
#include <map>

#include "vorn/layout/grid.h"

// The grid item placement algorithm in row flow with sparse packing.
namespace vorn::layout::detail::grid {

namespace {

// The grid cells taken so far; it grows in both directions as items ask.
class Occupancy {
public:
    // Cells past the stored rows or columns count as free, so a search that moves far enough
    // always ends. Indices must not be negative: the cast to an unsigned index would wrap.
    bool free(Span rows, Span columns) const
    {
        for (int r = rows.start; r < rows.end; ++r) {
            for (int c = columns.start; c < columns.end; ++c) {
                if (taken(r, c)) {
                    return false;
                }
            }
        }
        return true;
    }
    void take(Span rows, Span columns)
    {
        for (int r = rows.start; r < rows.end; ++r) {
            auto row_index = static_cast<std::size_t>(r);
            if (cells_.size() <= row_index) {
                cells_.resize(row_index + 1);
            }
            // Bound only after the resize above, which may move the rows. Rows grow separately and
            // can differ in length.
            std::vector<bool>& row = cells_[row_index];
            if (row.size() < static_cast<std::size_t>(columns.end)) {
                row.resize(static_cast<std::size_t>(columns.end), false);
            }
            for (int c = columns.start; c < columns.end; ++c) {
                row[static_cast<std::size_t>(c)] = true;
            }
        }
    }

private:
    bool taken(int r, int c) const
    {
        auto row_index = static_cast<std::size_t>(r);
        auto column_index = static_cast<std::size_t>(c);
        return row_index < cells_.size() && column_index < cells_[row_index].size() && cells_[row_index][column_index];
    }
    std::vector<std::vector<bool>> cells_;
};

}  // namespace

std::vector<Track> explicit_tracks(TrackRepetition const& repetition)
{
    TrackKind kind = repetition.sizing == GridTrackMinSize::Zero         ? TrackKind::FlexFromZero
                     : repetition.sizing == GridTrackMinSize::MinContent ? TrackKind::FlexFromMinContent
                                                                         : TrackKind::UpToMaxContent;
    return std::vector<Track>(repetition.count, Track{kind});
}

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
        // Equal lines would enclose no track, so the end is dropped and one track remains;
        // reversed lines are swapped below.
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
        // Counting back from the end line can pass the first track: end index 1 with a span of 3
        // gives -2 to 1.
        return {b - span, b};
    }
    fixed = false;
    // Only the length matters here; when both sides carry a span, the start's wins.
    return {0, s.kind == Kind::Span ? span_of(s) : e.kind == Kind::Span ? span_of(e) : 1};
}

Size<int> place_items(std::vector<Placement>& items, int columns, int rows)
{
    Occupancy occupied;
    for (Placement const& item : items) {
        if (item.column_fixed) {
            columns = std::max(columns, item.column.end);
        }
        if (item.row_fixed && item.column_fixed) {
            // Taken without asking whether the cells are free, so items fixed on both axes may
            // overlap.
            occupied.take(item.row, item.column);
        }
    }
    // Items locked to a row take the first free columns past the ones placed before them in that
    // row, adding columns when the row has no room.
    std::map<int, int> row_cursors;
    for (Placement& item : items) {
        if (!item.row_fixed || item.column_fixed) {
            continue;
        }
        int span = item.column.count();
        // A new row's cursor starts at 0. Cursors are kept by first row only; the occupancy check
        // separates items whose rows overlap from different starts.
        int start = row_cursors[item.row.start];
        while (!occupied.free(item.row, {start, start + span})) {
            ++start;
        }
        item.column = {start, start + span};
        row_cursors[item.row.start] = item.column.end;
        columns = std::max(columns, item.column.end);
        occupied.take(item.row, item.column);
    }
    for (Placement const& item : items) {
        if (!item.row_fixed && !item.column_fixed) {
            // The widest span must fit in an empty row, or the wrapping search below would never
            // end.
            columns = std::max(columns, item.column.count());
        }
    }
    // The rest follow the cursor through the rows; they add rows but no columns.
    int cursor_row = 0;
    int cursor_column = 0;
    for (Placement& item : items) {
        if (item.row_fixed) {
            continue;
        }
        int span_rows = item.row.count();
        if (item.column_fixed) {
            // Stepping left within the same row would move the cursor backwards, so the item
            // starts a row lower.
            if (item.column.start < cursor_column) {
                ++cursor_row;
            }
            cursor_column = item.column.start;
            while (!occupied.free({cursor_row, cursor_row + span_rows}, item.column)) {
                ++cursor_row;
            }
        } else {
            int span = item.column.count();
            for (;;) {
                // With 3 columns, a span of 2 at cursor column 2 does not fit (2 + 2 > 3), so the
                // search resumes at column 0 of the next row.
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
        cursor_column = item.column_fixed ? item.column.start : item.column.end;
    }
    for (Placement const& item : items) {
        rows = std::max(rows, item.row.end);
    }
    return {columns, rows};
}

}  // namespace vorn::layout::detail::grid
