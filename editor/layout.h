#pragma once

// One block's text shaped into rows at the column's wrap width, and the questions caret,
// selection, underlines and hit testing ask of it. All x and y are relative to the block's text
// origin.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "editor/text_index.h"
#include "vorn/text/line.h"
#include "vorn/text/window_text_system.h"

namespace editor::layout {

struct Row {
    // Index into the layout's lines.
    std::size_t line = 0;
    // Where the line starts in the shaped text.
    LayoutIndex line_start;
    // The row's first byte and the byte after its last, in the shaped text.
    LayoutIndex start;
    LayoutIndex end;
    // Where the row starts inside its unwrapped line.
    float wrap_x = 0.0f;
    // The row's offset from alignment, and its top.
    float x = 0.0f;
    float y = 0.0f;
    // The row ends its line.
    bool last = false;
};

// The caret's edge: x, the top, and the height of the font's ascent plus descent.
struct GlyphEdge {
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
};

struct DrawnPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct GlyphBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
};

struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Where an underline runs on one row.
struct BaselineSpan {
    float x = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
};

class BlockLayout {
public:
    // One per line-feed separated line of the shaped text.
    boost::container::small_vector<vorn::WrappedLine, 1> lines;
    // The top of each line's first row.
    std::vector<float> line_tops;
    boost::container::small_vector<Row, 4> rows;
    // Block-text bytes from `splice_at` up to `splice_at + removed` are shown as `inserted` bytes
    // of other text; all zero when nothing is spliced.
    std::size_t splice_at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    float line_height = 0.0f;
    float wrap_width = 0.0f;
    // 0 left, 1 center, 2 right.
    std::uint8_t align = 0;

    LayoutIndex to_layout(TextIndex index) const;
    TextIndex to_text(LayoutIndex index) const;

    // The row that draws an index: one at a soft wrap belongs to the next row's start, one at a
    // line's end to that line's last row.
    std::size_t row_of(LayoutIndex index) const;

    GlyphEdge glyph_edge(TextIndex index) const;
    DrawnPoint drawn_point(LayoutIndex index) const;
    boost::container::small_vector<GlyphBox, 2> glyph_bounds(TextIndex start, TextIndex end) const;
    // The selection's shape: row-high boxes. A row that ends its line and the selection goes on
    // past is extended by a quarter line height, to show the selected line end.
    boost::container::small_vector<Box, 2> bounds_of(LayoutIndex start, LayoutIndex end, bool continues) const;
    std::vector<BaselineSpan> baseline_spans(LayoutIndex start, LayoutIndex end) const;
    // The block-text index nearest to x on a row; none when the row does not exist.
    std::optional<TextIndex> index_in_row(std::size_t row, float x) const;
    // The last index the caret may take on a row: the character a row wrapped at belongs to the
    // next row's start.
    LayoutIndex row_end_index(std::size_t row) const;

    // Paints every line; a line that fails is logged and the rest still painted.
    void paint_text(vorn::Point<vorn::Pixels> origin, vorn::LinePaintTarget& target) const;
    // Paints the background colours of every line's runs (highlighted text), beneath any text.
    void paint_backgrounds(vorn::Point<vorn::Pixels> origin, vorn::LinePaintTarget& target) const;

    float height() const { return static_cast<float>(rows.size()) * line_height; }

private:
    // The x of an index inside its row's unwrapped line, and the line's ascent and descent.
    float glyph_x(Row const& row, LayoutIndex index) const;
    vorn::LineLayout const* line_layout(Row const& row) const;
};

}  // namespace editor::layout
