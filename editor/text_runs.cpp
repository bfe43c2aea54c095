// A block's marks, tints and composition as styled runs.

#include "editor/text_runs.h"

#include <algorithm>

namespace editor::placement {

namespace {

using document::MarkKind;

constexpr vorn::Pixels hairline = vorn::px(1);

vorn::UnderlineStyle straight_underline() { return {hairline, std::nullopt, false}; }

// The editor font a text style's font class names.
std::uint8_t font_choice(document::FontClass font_class) { return static_cast<std::uint8_t>(font_class); }

void apply_mark(vorn::TextRun& run, document::Mark const& mark, typography::EditorFonts const& fonts,
                theme::Palette const& palette)
{
    switch (mark.kind()) {
    case MarkKind::Bold: run.font.weight = vorn::font_weight_bold; break;
    case MarkKind::Italic: run.font.style = vorn::FontStyle::Italic; break;
    case MarkKind::Underline: run.underline = straight_underline(); break;
    case MarkKind::Strike: run.strikethrough = vorn::StrikethroughStyle{hairline, std::nullopt}; break;
    // Neither the editor nor the theme names a highlight colour of its own; the warm tone
    // reads as a marker pen in both palettes.
    case MarkKind::Highlight: run.background_color = palette.tone_80; break;
    case MarkKind::Code:
        run.font = fonts.fonts[typography::EditorFonts::mono];
        // Code text takes the strong text colour: no colour of its own is named for it.
        run.color = palette.text;
        run.background_color = palette.surface_muted;
        break;
    case MarkKind::Link:
        run.color = palette.link;
        run.underline = straight_underline();
        break;
    case MarkKind::TextStyle:
        if (auto const* style = mark.as_text_style(); style && style->font_class) {
            vorn::Font const& chosen = fonts.of(font_choice(*style->font_class));
            // The family changes; weight and slant stay, and the mark's size is not applied.
            run.font.family = chosen.family;
            run.font.features = chosen.features;
            run.font.fallbacks = chosen.fallbacks;
        }
        break;
    }
}

}  // namespace

std::vector<vorn::TextRun> mark_runs(blocks::Block const& block, typography::BlockStyle const& style,
                                     typography::EditorFonts const& fonts, theme::Palette const& palette)
{
    std::vector<vorn::TextRun> runs;
    runs.reserve(block.runs.size());
    for (document::InlineRun const& inline_run : block.runs) {
        vorn::TextRun run;
        run.len = inline_run.len;
        run.font = style.font;
        run.color = style.color;
        for (document::Mark const& mark : inline_run.marks) {
            apply_mark(run, mark, fonts, palette);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<vorn::TextRun> tinted_runs(std::span<vorn::TextRun const> runs,
                                       std::span<typography::TintedRange const> tints, std::optional<TextRange> marked)
{
    if (tints.empty() && (!marked || marked->empty())) {
        return {runs.begin(), runs.end()};
    }
    std::vector<std::size_t> cuts;
    for (auto const& t : tints) {
        cuts.push_back(t.range.start.value);
        cuts.push_back(t.range.end.value);
    }
    if (marked) {
        cuts.push_back(marked->start.value);
        cuts.push_back(marked->end.value);
    }
    std::ranges::sort(cuts);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<vorn::TextRun> out;
    out.reserve(runs.size() + cuts.size());
    std::size_t run_start = 0;
    for (vorn::TextRun const& run : runs) {
        std::size_t const run_end = run_start + run.len;
        std::size_t piece_start = run_start;
        auto cut = std::ranges::upper_bound(cuts, run_start);
        while (piece_start < run_end || run.len == 0) {
            std::size_t const piece_end = cut != cuts.end() && *cut < run_end ? *cut : run_end;
            vorn::TextRun piece = run;
            piece.len = piece_end - piece_start;
            for (auto const& t : tints) {
                if (t.range.start.value <= piece_start && piece_end <= t.range.end.value) {
                    piece.color = t.tint.apply(run.color);
                    break;
                }
            }
            if (marked && marked->start.value <= piece_start && piece_end <= marked->end.value && piece_start < piece_end) {
                piece.underline = straight_underline();
            }
            out.push_back(std::move(piece));
            if (run.len == 0) {
                break;
            }
            piece_start = piece_end;
            if (cut != cuts.end() && *cut < run_end) {
                ++cut;
            }
        }
        run_start = run_end;
    }
    return out;
}

bool same_runs(std::span<vorn::TextRun const> a, std::span<vorn::TextRun const> b)
{
    return std::ranges::equal(a, b, [](vorn::TextRun const& x, vorn::TextRun const& y) {
        return x.len == y.len && x.font == y.font && x.color == y.color && x.background_color == y.background_color &&
               x.underline == y.underline && x.strikethrough == y.strikethrough && x.letter_spacing == y.letter_spacing;
    });
}

}  // namespace editor::placement
