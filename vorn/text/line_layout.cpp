// Shaped lines: finding glyphs by position and computing wrap boundaries.

#include "vorn/text/line_layout.h"

#include <cmath>
#include <limits>

#include "util/fatal.h"
#include "util/utf8.h"
#include "vorn/text/line_wrapper.h"

namespace vorn {

// Turns points into text indices, picks the places where a laid-out line is cut into rows, and
// moves glyphs onto a fixed grid. Wrapping leaves glyph positions alone: compute_wrap_boundaries
// returns (run, glyph) pairs into the one-line layout, and index_for_position uses glyph_at to
// turn such a pair back into a row's first byte and x. Boundaries therefore belong to the layout
// they were computed from, and a pair outside it ends in util::fatal. snap_to_cells rewrites the x
// values the others read, so it has to run before them.
ShapedGlyph const& glyph_at(LineLayout const& layout, WrapBoundary boundary)
{
    if (boundary.run_ix >= layout.runs.size() || boundary.glyph_ix >= layout.runs[boundary.run_ix].glyphs.size()) {
        util::fatal("wrap boundary does not point at a glyph of the layout");
    }
    return layout.runs[boundary.run_ix].glyphs[boundary.glyph_ix];
}

IndexForPosition WrappedLineLayout::index_for_position(Point<Pixels> point, Pixels line_height, bool closest) const
{
    LineLayout const& layout = *unwrapped_layout;
    // Row 0 has no boundary of its own, and row n starts at wrap_boundaries[n - 1]. With y = 45
    // and a line height of 20 the quotient is 2.25, so row 2 starts at wrap_boundaries[1]. A
    // negative y falls into row 0.
    float rows = point.y.value / line_height.value;
    std::size_t row = rows > 0.0f ? static_cast<std::size_t>(rows) : 0;

    std::size_t row_start_index = 0;
    Pixels row_start_x{};
    if (row > 0) {
        if (row - 1 >= wrap_boundaries.size()) {
            // Below the last row: the nearest text is the end of the last row, which is the end of
            // the paragraph.
            return {layout.len, false};
        }
        auto const& glyph = glyph_at(layout, wrap_boundaries[row - 1]);
        row_start_index = glyph.index;
        row_start_x = glyph.position.x;
    }
    std::size_t row_end_index = layout.len;
    Pixels row_end_x = layout.width;
    if (row < wrap_boundaries.size()) {
        auto const& glyph = glyph_at(layout, wrap_boundaries[row]);
        row_end_index = glyph.index;
        row_end_x = glyph.position.x;
    }

    // Each row is drawn from x = 0 but its glyphs keep their x in the unwrapped line, so the row's
    // start is added before comparing.
    Pixels x = point.x + row_start_x;
    if (x < row_start_x) {
        return {row_start_index, false};
    }
    if (x >= row_end_x) {
        return {row_end_index, false};
    }

    // Picks the nearer glyph origin on either side of x, and a tie goes to the earlier one. With
    // origins at 0 and 10, x = 5 gives the first glyph and x = 6 the second.
    if (closest) {
        std::size_t previous_index = 0;
        Pixels previous_x{};
        for (auto const& run : layout.runs) {
            for (auto const& glyph : run.glyphs) {
                if (glyph.position.x >= x) {
                    if (glyph.position.x - x < x - previous_x) {
                        return {glyph.index, true};
                    }
                    return {previous_index, true};
                }
                previous_index = glyph.index;
                previous_x = glyph.position.x;
            }
        }
        if (layout.len == 1) {
            return {x > layout.width / 2.0f ? std::size_t(1) : std::size_t(0), true};
        }
        return {layout.len, true};
    }

    if (x >= layout.width) {
        return {row_end_index, false};
    }
    // Walking backwards, the first glyph starting at or before x is the one under the point.
    for (auto run = layout.runs.rbegin(); run != layout.runs.rend(); ++run) {
        for (auto glyph = run->glyphs.rbegin(); glyph != run->glyphs.rend(); ++glyph) {
            if (glyph->position.x <= x) {
                return {glyph->index, true};
            }
        }
    }
    return {0, true};
}

// Greedy wrapping in one pass: the latest place where a word or symbol starts is remembered, and
// the row is cut there once a glyph's right edge passes wrap_width. For "ab cdefg" with glyphs 10
// wide and a width of 50, "e" ends at 60, so the cut goes before "c" at x = 30; "g" then ends at
// 80 - 30 = 50 and still fits.
std::vector<WrapBoundary> compute_wrap_boundaries(LineLayout const& layout, std::string_view text, Pixels wrap_width,
                                                  std::optional<std::size_t> max_boundaries)
{
    std::vector<WrapBoundary> boundaries;
    std::optional<std::pair<WrapBoundary, Pixels>> candidate;
    Pixels last_boundary_x{};
    // The paragraph's first glyph counts as the first boundary, so it is never cut before.
    WrapBoundary last_boundary{};
    bool seen_non_space = false;
    char32_t previous = 0;

    // The right edge of a glyph is the next glyph's x, so the walk looks one glyph ahead.
    auto next_x = [&](std::size_t run_ix, std::size_t glyph_ix) -> Pixels {
        if (glyph_ix + 1 < layout.runs[run_ix].glyphs.size()) {
            return layout.runs[run_ix].glyphs[glyph_ix + 1].position.x;
        }
        for (std::size_t r = run_ix + 1; r < layout.runs.size(); ++r) {
            if (!layout.runs[r].glyphs.empty()) {
                return layout.runs[r].glyphs.front().position.x;
            }
        }
        return layout.width;
    };

    for (std::size_t run_ix = 0; run_ix < layout.runs.size(); ++run_ix) {
        auto const& glyphs = layout.runs[run_ix].glyphs;
        for (std::size_t glyph_ix = 0; glyph_ix < glyphs.size(); ++glyph_ix) {
            auto const& glyph = glyphs[glyph_ix];
            char32_t c = glyph.index < text.size() ? util::utf8::decode_lossy(text, glyph.index).c : U'\0';
            if (c == U'\n') {
                continue;
            }
            Pixels x = glyph.position.x;
            bool word = LineWrapper::is_word_char(c);
            if (seen_non_space && ((word && previous == U' ') || (!word && c != U' '))) {
                candidate = {{run_ix, glyph_ix}, x};
            }
            if (c != U' ') {
                seen_non_space = true;
            }
            previous = c;

            Pixels right = next_x(run_ix, glyph_ix);
            WrapBoundary here{run_ix, glyph_ix};
            if (right - last_boundary_x > wrap_width && here > last_boundary) {
                // Once the limit is reached, the rest of the text stays on the last row, however
                // wide.
                if (max_boundaries && boundaries.size() >= *max_boundaries) {
                    return boundaries;
                }
                // A word with no earlier break in its row is cut at the overflowing glyph itself.
                auto [boundary, boundary_x] = candidate ? *candidate : std::pair{here, x};
                boundaries.push_back(boundary);
                last_boundary = boundary;
                last_boundary_x = boundary_x;
                candidate.reset();
            }
        }
    }
    return boundaries;
}

void snap_to_cells(LineLayout& layout, Pixels cell_width)
{
    std::size_t cell = 0;
    float cell_new_x = 0.0f;
    // Minus infinity makes the first glyph start cell 0 whatever its x.
    float cell_shaped_x = -std::numeric_limits<float>::infinity();
    for (auto& run : layout.runs) {
        for (auto& glyph : run.glyphs) {
            float shaped_x = glyph.position.x.value;
            // A glyph more than half a cell past the last cell's start opens a new cell. With
            // cells 10 wide and shaped x of 0, 8 and 10, the second glyph moves to 10, and the
            // third, only 2 further on, becomes 12.
            if (shaped_x - cell_shaped_x > cell_width.value * 0.5f) {
                float target = static_cast<float>(cell) * cell_width.value;
                float new_x = std::fabs(shaped_x - target) <= 1.0f ? shaped_x : target;
                cell_shaped_x = shaped_x;
                cell_new_x = new_x;
                glyph.position.x = Pixels(new_x);
                ++cell;
            } else {
                glyph.position.x = Pixels(cell_new_x + (shaped_x - cell_shaped_x));
            }
        }
    }
}

}  // namespace vorn
