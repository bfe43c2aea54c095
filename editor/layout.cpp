// One block's text shaped into rows, and the questions asked of it.

#include "editor/layout.h"

#include <algorithm>

#include "util/fatal.h"
#include "util/log.h"
#include "util/utf8.h"

namespace editor::layout {

namespace {

// Turns byte indices into pixel positions and back over rows that are already shaped, and paints
// the lines behind them. Block-text indices first pass through `to_layout`, which accounts for
// spliced text; `row_of`, or a clip against each row's range, then picks the row, and `glyph_x`
// gives the place on it. Hit testing runs the other way, from `closest_index` through a clamp to
// the row and back through `to_text`. The methods only read the public fields, so `rows`, `lines`,
// `line_tops` and the splice have to agree with each other.
constexpr std::string_view log_target = "editor::layout";

// The index nearest to x on an unwrapped line: the nearest glyph start (ties to the earlier one);
// past the last glyph's start the line's end, except that a line of one byte splits at its middle.
std::size_t closest_index(vorn::LineLayout const& line, float x)
{
    std::size_t previous_index = 0;
    float previous_x = 0.0f;
    for (auto const& run : line.runs) {
        for (auto const& glyph : run.glyphs) {
            float const gx = glyph.position.x.value;
            if (gx >= x) {
                // With glyphs starting at 0, 10 and 20, x = 14 stops at 20 and compares 6 with 4,
                // so the glyph at 10 wins; at 15 the distances tie and the strict comparison keeps
                // the earlier one.
                return gx - x < x - previous_x ? glyph.index : previous_index;
            }
            previous_index = glyph.index;
            previous_x = gx;
        }
    }
    if (line.len == 1) {
        return x > line.width.value / 2.0f ? 1 : 0;
    }
    return line.len;
}

// The start of the character that ends at byte `end` of `text`.
std::size_t previous_char_start(std::string_view text, std::size_t end)
{
    // `end` must be above 0, since the first step down comes before the test; UTF-8 continuation
    // bytes (10xxxxxx) are then stepped over.
    std::size_t at = end;
    do {
        --at;
    } while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return at;
}

vorn::TextAlign text_align(std::uint8_t align)
{
    switch (align) {
    case 1: return vorn::TextAlign::Center;
    case 2: return vorn::TextAlign::Right;
    default: return vorn::TextAlign::Left;
    }
}

}  // namespace

// With splice_at 5, removed 2 and inserted 4, index 5 stays 5, 6 lies inside the replaced bytes
// and becomes 5, and 7 becomes 9.
LayoutIndex BlockLayout::to_layout(TextIndex index) const
{
    std::size_t const a = index.value;
    if (a <= splice_at) {
        return LayoutIndex(a);
    }
    if (a < splice_at + removed) {
        return LayoutIndex(splice_at);
    }
    return LayoutIndex(a - removed + inserted);
}

// The same splice read backwards: 9 returns to 7, while 6 to 8 lie in the inserted bytes, which
// have no block text of their own, and collapse to 5.
TextIndex BlockLayout::to_text(LayoutIndex index) const
{
    std::size_t const i = index.value;
    if (i <= splice_at) {
        return TextIndex(i);
    }
    if (i < splice_at + inserted) {
        return TextIndex(splice_at);
    }
    return TextIndex(i + removed - inserted);
}

std::size_t BlockLayout::row_of(LayoutIndex index) const
{
    if (rows.empty()) {
        util::fatal("shaping produces at least one row, even for empty text");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // With rows 0..10 (wrapped) and 10..15 (last), index 10 fails both tests on the first row
        // and lands on the second, and 15 stays there through `last`. An index beyond all rows
        // falls to the final row below.
        if (index < rows[r].end || (index == rows[r].end && rows[r].last)) {
            return r;
        }
    }
    return rows.size() - 1;
}

vorn::LineLayout const* BlockLayout::line_layout(Row const& row) const
{
    if (row.line >= lines.size() || !lines[row.line].layout) {
        return nullptr;
    }
    return lines[row.line].layout->unwrapped_layout.get();
}

float BlockLayout::glyph_x(Row const& row, LayoutIndex index) const
{
    vorn::LineLayout const* line = line_layout(row);
    if (!line) {
        return 0.0f;
    }
    std::size_t const local = index.value - std::min(index.value, row.line_start.value);
    for (auto const& run : line->runs) {
        for (auto const& glyph : run.glyphs) {
            // An index between two glyph starts takes the later glyph's x. For the end of a
            // wrapped row that is the glyph opening the next row, so the result is this row's
            // right edge.
            if (glyph.index >= local) {
                return glyph.position.x.value - row.wrap_x;
            }
        }
    }
    return line->width.value - row.wrap_x;
}

GlyphEdge BlockLayout::glyph_edge(TextIndex index) const
{
    LayoutIndex const at = to_layout(index);
    Row const& row = rows[row_of(at)];
    vorn::LineLayout const* line = line_layout(row);
    if (!line) {
        return {row.x, row.y, line_height};
    }
    float const height = line->ascent.value + line->descent.value;
    // Centres the font's height in the row: line height 24 with ascent 14 and descent 4 leaves 6,
    // so the caret starts 3 below the row's top.
    return {row.x + glyph_x(row, at), row.y + (line_height - height) * 0.5f, height};
}

DrawnPoint BlockLayout::drawn_point(LayoutIndex index) const
{
    Row const& row = rows[row_of(index)];
    return {row.x + glyph_x(row, index), row.y};
}

boost::container::small_vector<GlyphBox, 2> BlockLayout::glyph_bounds(TextIndex start, TextIndex end) const
{
    LayoutIndex const a = to_layout(start);
    LayoutIndex const b = to_layout(end);
    boost::container::small_vector<GlyphBox, 2> boxes;
    for (Row const& row : rows) {
        LayoutIndex const lo = std::max(a, row.start);
        LayoutIndex const hi = std::min(b, row.end);
        if (!(lo < hi)) {
            continue;
        }
        vorn::LineLayout const* line = line_layout(row);
        if (!line) {
            boxes.push_back({row.x, row.y, 0.0f, line_height, row.y + line_height});
            continue;
        }
        float const ascent = line->ascent.value;
        float const height = ascent + line->descent.value;
        float const x0 = glyph_x(row, lo);
        float const x1 = glyph_x(row, hi);
        float const y = row.y + (line_height - height) * 0.5f;
        boxes.push_back({row.x + x0, y, x1 - x0, height, y + ascent});
    }
    return boxes;
}

boost::container::small_vector<Box, 2> BlockLayout::bounds_of(LayoutIndex start, LayoutIndex end, bool continues) const
{
    boost::container::small_vector<Box, 2> boxes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row const& row = rows[r];
        LayoutIndex const lo = std::max(start, row.start);
        LayoutIndex const hi = std::min(end, row.end);
        if (hi < lo) {
            continue;
        }
        // An empty line inside a selection has lo equal to hi and would be dropped if it were not
        // extended. A row 5..5 in a selection 3..9 gets a box made only of the added quarter line
        // height.
        bool const extended = row.last && (row.end < end || (r + 1 == rows.size() && continues));
        if (!(lo < hi) && !extended) {
            continue;
        }
        float const left = row.x + glyph_x(row, lo);
        float right = row.x + glyph_x(row, hi);
        // `continues` can mark the last row extended although the selection stops short of its
        // end; that box is not widened.
        if (extended && row.end <= end) {
            right += line_height * 0.25f;
        }
        boxes.push_back({left, row.y, right - left, line_height});
    }
    return boxes;
}

std::vector<BaselineSpan> BlockLayout::baseline_spans(LayoutIndex start, LayoutIndex end) const
{
    std::vector<BaselineSpan> spans;
    for (Row const& row : rows) {
        LayoutIndex const lo = std::max(start, row.start);
        LayoutIndex const hi = std::min(end, row.end);
        vorn::LineLayout const* line = line_layout(row);
        if (!(lo < hi) || !line) {
            continue;
        }
        float const height = line->ascent.value + line->descent.value;
        float const x0 = glyph_x(row, lo);
        spans.push_back({row.x + x0, row.y + (line_height - height) * 0.5f + line->ascent.value, glyph_x(row, hi) - x0});
    }
    return spans;
}

std::optional<TextIndex> BlockLayout::index_in_row(std::size_t r, float x) const
{
    if (r >= rows.size()) {
        return std::nullopt;
    }
    Row const& row = rows[r];
    vorn::LineLayout const* line = line_layout(row);
    if (!line) {
        return std::nullopt;
    }
    // `closest_index` works in the unwrapped line, so x loses the row's offset and gains `wrap_x`,
    // and the index found gains the line's start.
    std::size_t const closest = closest_index(*line, x - row.x + row.wrap_x) + row.line_start.value;
    // An x beyond a wrapped row's edge can find a glyph of a neighbouring row, hence the clamp.
    // The inner max keeps the bounds in order, which std::clamp requires.
    std::size_t const clamped = std::clamp(closest, row.start.value, std::max(row.start, row_end_index(r)).value);
    return to_text(LayoutIndex(clamped));
}

LayoutIndex BlockLayout::row_end_index(std::size_t r) const
{
    Row const& row = rows[r];
    if (row.last || !(row.start < row.end) || row.line >= lines.size()) {
        return row.end;
    }
    std::string_view const text = lines[row.line].text.view();
    std::size_t const local = row.end.value - row.line_start.value;
    // A wrapped row 0..10 whose last character takes two bytes gives 8. The zero test also keeps
    // `previous_char_start` within its precondition.
    if (local == 0 || !util::utf8::is_char_boundary(text, local)) {
        return row.end;
    }
    return LayoutIndex(row.line_start.value + previous_char_start(text, local));
}

void BlockLayout::paint_text(vorn::Point<vorn::Pixels> origin, vorn::LinePaintTarget& target) const
{
    std::size_t const count = std::min(lines.size(), line_tops.size());
    for (std::size_t i = 0; i < count; ++i) {
        vorn::Point<vorn::Pixels> const at{origin.x, origin.y + vorn::px(line_tops[i])};
        auto painted = lines[i].paint(at, vorn::px(line_height), text_align(align), vorn::px(wrap_width), target);
        if (!painted) {
            util::log::error(log_target, "painting text failed: {}", painted.error().chain_text());
        }
    }
}

void BlockLayout::paint_backgrounds(vorn::Point<vorn::Pixels> origin, vorn::LinePaintTarget& target) const
{
    std::size_t const count = std::min(lines.size(), line_tops.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Nearly every line has no highlighted run, and would be walked glyph by glyph to find so.
        auto const& runs = lines[i].decoration_runs;
        if (std::none_of(runs.begin(), runs.end(), [](vorn::DecorationRun const& run) { return run.background_color.has_value(); })) {
            continue;
        }
        lines[i].paint_background({origin.x, origin.y + vorn::px(line_tops[i])}, vorn::px(line_height),
                                  text_align(align), vorn::px(wrap_width), target);
    }
}

}  // namespace editor::layout
