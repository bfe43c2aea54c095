// A text wrapped into paragraphs and visual rows, and the hit tests over them.

#include "ui/wrapped_text.h"

#include <algorithm>

#include "ui/text_editing/line_x.h"

namespace ui::wrapped_text {

// Turns shaped lines into paragraphs that know their start offset, y and row starts, and answers
// geometry questions from them. build walks the lines once, carrying offset and y forward and
// calling rows for each line; position, offset_at and selection_rects then work from that result
// and its stored line height. Public offsets count bytes of the whole text, while row starts count
// from the paragraph's start, so each function converts between the two.
std::vector<std::size_t> rows(vorn::WrappedLineLayout const& layout)
{
    std::vector<std::size_t> out{0};
    auto const& line = *layout.unwrapped_layout;
    for (auto const& boundary : layout.wrap_boundaries) {
        if (boundary.run_ix < line.runs.size() && boundary.glyph_ix < line.runs[boundary.run_ix].glyphs.size()) {
            out.push_back(line.runs[boundary.run_ix].glyphs[boundary.glyph_ix].index);
        }
    }
    return out;
}

Layout build(std::vector<vorn::WrappedLine> lines, vorn::Pixels line_height, bool placeholder)
{
    Layout layout{{}, line_height, placeholder};
    layout.paragraphs.reserve(lines.size());
    std::size_t start = 0;
    float y = 0.0f;
    for (auto& line : lines) {
        // Row starts must be taken before the next statement moves the line away.
        std::vector<std::size_t> starts = rows(*line.layout);
        Paragraph p{std::move(line), std::move(starts), start, y};
        // The extra 1 stands for the line break, which no paragraph contains: lengths 5 and 3 give
        // starts 0 and 6.
        start += p.len() + 1;
        y = p.bottom(line_height);
        layout.paragraphs.push_back(std::move(p));
    }
    return layout;
}

Paragraph const* Layout::paragraph_at(std::size_t offset) const
{
    if (paragraphs.empty()) {
        return nullptr;
    }
    for (auto const& p : paragraphs) {
        if (p.start + p.len() >= offset) {
            return &p;
        }
    }
    return &paragraphs.back();
}

vorn::Point<vorn::Pixels> Layout::position(std::size_t offset) const
{
    Paragraph const* p = paragraph_at(offset);
    if (p == nullptr || placeholder) {
        return {};
    }
    // An offset past the text lands in the last paragraph and is cut to its length.
    std::size_t const l = std::min(offset > p->start ? offset - p->start : 0, p->len());
    std::size_t row = 0;
    // With row starts 0, 10 and 20, l = 9 stays on row 0 and l = 10 moves to row 1.
    while (row + 1 < p->rows.size() && p->rows[row + 1] <= l) {
        ++row;
    }
    auto const& line = *p->line.layout->unwrapped_layout;
    // x_for_index measures along the unwrapped line, so the x of the row's start is taken off.
    vorn::Pixels const x = text_editing::x_for_index(line, l) - text_editing::x_for_index(line, p->rows[row]);
    return {x, vorn::px(p->y + static_cast<float>(row) * line_height.value)};
}

vorn::Pixels Layout::height() const
{
    return paragraphs.empty() ? line_height : vorn::px(paragraphs.back().bottom(line_height));
}

std::size_t Layout::offset_at(vorn::Point<vorn::Pixels> point, std::size_t text_len) const
{
    if (point.y.value < 0.0f || placeholder) {
        return 0;
    }
    for (auto const& p : paragraphs) {
        // The comparison is strict, so a point exactly on a paragraph's bottom edge belongs to the
        // next one.
        if (p.bottom(line_height) > point.y.value) {
            vorn::Point<vorn::Pixels> const local{vorn::px(std::max(point.x.value, 0.0f)), point.y - vorn::px(p.y)};
            return p.start + p.line.layout->index_for_position(local, line_height, true).index;
        }
    }
    return text_len;
}

std::vector<vorn::Bounds<vorn::Pixels>> selection_rects(Layout const& layout, std::size_t lo, std::size_t hi,
                                                       vorn::Pixels width)
{
    std::vector<vorn::Bounds<vorn::Pixels>> out;
    float const lh = layout.line_height.value;
    for (auto const& p : layout.paragraphs) {
        std::size_t const start = p.start;
        std::size_t const n = p.len();
        std::size_t const end = start + n;
        // After this test hi is at least start, so hi - start below cannot wrap around.
        if (hi < start || lo > end) {
            continue;
        }
        std::size_t const ls = lo > start ? lo - start : 0;
        std::size_t const le = std::min(hi - start, n);
        auto const& line = *p.line.layout->unwrapped_layout;
        for (std::size_t k = 0; k < p.rows.size(); ++k) {
            std::size_t const rk = p.rows[k];
            std::size_t const ss = std::max(rk, ls);
            std::size_t const se = std::min(p.row_end(k), le);
            if (ss > se) {
                continue;
            }
            // Only a paragraph's last row can hold its line break. An empty paragraph at 6 inside
            // the selection 0 to 10 has ss == se, yet still gets a rectangle 4 px wide.
            bool const crosses_break = k + 1 == p.rows.size() && hi > end;
            if (ss == se && !crosses_break) {
                continue;
            }
            float const x0 = text_editing::x_for_index(line, rk).value;
            float const left = text_editing::x_for_index(line, ss).value - x0;
            float right = text_editing::x_for_index(line, se).value - x0 + (crosses_break ? 4.0f : 0.0f);
            right = std::min(right, width.value);
            // If the part begins beyond width, right has been cut below left, and the width
            // becomes 0 instead of negative.
            out.push_back(vorn::Bounds<vorn::Pixels>{{vorn::px(left), vorn::px(p.y + static_cast<float>(k) * lh)},
                                                     {vorn::px(std::max(right - left, 0.0f)), layout.line_height}});
        }
    }
    return out;
}

}  // namespace ui::wrapped_text
