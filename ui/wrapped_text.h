#pragma once

// A text wrapped into hard lines (paragraphs) and their visual rows: what the text area and the
// selectable texts hit-test, move the caret over and paint from.

#include <cstddef>
#include <memory>
#include <vector>

#include "vorn/text/line_layout.h"
#include "vorn/text/window_text_system.h"

namespace ui::wrapped_text {

struct Paragraph {
    // The shaped line: its wrapped layout, text and decoration runs.
    vorn::WrappedLine line;
    // Row starts relative to `start`; the first is 0, then one per wrap boundary.
    std::vector<std::size_t> rows;
    std::size_t start = 0;
    float y = 0.0f;

    std::size_t len() const { return line.len(); }
    std::size_t row_end(std::size_t row) const { return row + 1 < rows.size() ? rows[row + 1] : len(); }
    float bottom(vorn::Pixels line_height) const { return y + static_cast<float>(rows.size()) * line_height.value; }
};

struct Layout {
    std::vector<Paragraph> paragraphs;
    vorn::Pixels line_height{};
    // The paragraphs hold a placeholder, not the text: their offsets mean nothing in the text.
    bool placeholder = false;

    // The point of a byte offset relative to the text's top-left corner; an offset at a wrap
    // boundary belongs to the row that starts there.
    vorn::Point<vorn::Pixels> position(std::size_t offset) const;
    vorn::Pixels height() const;
    // The byte offset nearest to a point relative to the text's top-left corner: 0 above the
    // text (or in a placeholder), the text's end below it.
    std::size_t offset_at(vorn::Point<vorn::Pixels> point, std::size_t text_len) const;
    // The paragraph holding `offset`: the first whose end is at or after it, else the last.
    Paragraph const* paragraph_at(std::size_t offset) const;
};

// The row starts of one shaped paragraph; a boundary out of range is skipped.
std::vector<std::size_t> rows(vorn::WrappedLineLayout const& layout);

// The rectangles that fill the selection [lo, hi], one per row part, relative to the text's
// top-left corner. A row whose line break lies inside the selection is 4 px wider, so the break
// shows as selected; right edges stop at `width`.
std::vector<vorn::Bounds<vorn::Pixels>> selection_rects(Layout const& layout, std::size_t lo, std::size_t hi,
                                                       vorn::Pixels width);

// Paragraphs from shaped hard lines, starting at offset 0 and y 0.
Layout build(std::vector<vorn::WrappedLine> lines, vorn::Pixels line_height, bool placeholder);

}  // namespace ui::wrapped_text
