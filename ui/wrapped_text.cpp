#include "ui/wrapped_text.h"

#include <algorithm>

#include "ui/text_editing/line_x.h"

namespace ui::wrapped_text {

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
        std::vector<std::size_t> starts = rows(*line.layout);
        Paragraph p{std::move(line), std::move(starts), start, y};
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
    std::size_t const l = std::min(offset > p->start ? offset - p->start : 0, p->len());
    std::size_t row = 0;
    while (row + 1 < p->rows.size() && p->rows[row + 1] <= l) {
        ++row;
    }
    auto const& line = *p->line.layout->unwrapped_layout;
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
        if (p.bottom(line_height) > point.y.value) {
            vorn::Point<vorn::Pixels> const local{vorn::px(std::max(point.x.value, 0.0f)), point.y - vorn::px(p.y)};
            return p.start + p.line.layout->index_for_position(local, line_height, true).index;
        }
    }
    return text_len;
}

}  // namespace ui::wrapped_text
