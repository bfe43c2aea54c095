#pragma once

// Shaped lines: positioned glyphs of one line of text, and a paragraph laid out as one line and
// cut into visual lines at its wrap boundaries.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/text/font.h"

namespace vorn {

struct ShapedGlyph {
    GlyphId id{};
    // The glyph origin relative to the line's origin; y is the shaper's offset, normally 0.
    Point<Pixels> position{};
    // UTF-8 byte offset in the line's text of the first character the glyph draws.
    std::size_t index = 0;
    bool is_emoji = false;
};

struct ShapedRun {
    FontId font_id{};
    std::vector<ShapedGlyph> glyphs;
};

struct LineLayout {
    Pixels font_size{};
    Pixels width{};
    // Both positive distances from the baseline.
    Pixels ascent{};
    Pixels descent{};
    std::vector<ShapedRun> runs;
    std::size_t len = 0;
};

struct WrapBoundary {
    std::size_t run_ix = 0;
    std::size_t glyph_ix = 0;
    friend constexpr auto operator<=>(WrapBoundary const&, WrapBoundary const&) = default;
};

// A hit is an index under the point; a miss is the index nearest to a point outside the text.
struct IndexForPosition {
    std::size_t index = 0;
    bool hit = false;
    friend bool operator==(IndexForPosition const&, IndexForPosition const&) = default;
};

struct WrappedLineLayout {
    std::shared_ptr<LineLayout const> unwrapped_layout;
    // Strictly increasing in (run, glyph) order.
    std::vector<WrapBoundary> wrap_boundaries;
    std::optional<Pixels> wrap_width;

    std::size_t len() const { return unwrapped_layout->len; }
    // `point` is in the paragraph's own coordinates.
    IndexForPosition index_for_position(Point<Pixels> point, Pixels line_height, bool closest) const;
};

// The glyph a boundary points at; a boundary outside the layout stops the program.
ShapedGlyph const& glyph_at(LineLayout const& layout, WrapBoundary boundary);

// Where a laid-out line is cut to fit `wrap_width`; at most `max_boundaries` when given.
std::vector<WrapBoundary> compute_wrap_boundaries(LineLayout const& layout, std::string_view text, Pixels wrap_width,
                                                  std::optional<std::size_t> max_boundaries);

// Snaps glyphs to a grid of cells `cell_width` wide (a monospace grid); marks and second glyphs of a
// cluster keep their offset from the glyph that started their cell.
void snap_to_cells(LineLayout& layout, Pixels cell_width);

}  // namespace vorn
