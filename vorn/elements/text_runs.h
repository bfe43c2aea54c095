#pragma once

// Style runs of a text from highlights and font-family overrides, and the checks that runs and
// highlights fit the text they style.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/style/text_style.h"
#include "vorn/text/font.h"

namespace vorn {

// A byte range [start, end) of a text.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(TextRange const&, TextRange const&) = default;
};

// A style drawn on top of the current text style over a range.
struct HighlightStyle {
    std::optional<Hsla> color;
    std::optional<FontWeight> font_weight;
    std::optional<FontStyle> font_style;
    std::optional<Hsla> background_color;
    std::optional<UnderlineStyle> underline;
    std::optional<StrikethroughStyle> strikethrough;
    // 0..1: how far the colour fades out.
    std::optional<float> fade_out;

    void apply_to(TextRun& run) const;
};

using Highlight = std::pair<TextRange, HighlightStyle>;
using FontFamilyOverride = std::pair<TextRange, SharedString>;

// Whether the runs cover `text` exactly, each ending on a character boundary.
bool runs_cover(std::string_view text, std::span<TextRun const> runs);
// Whether highlights lie in `text` on character boundaries, in order and apart (a highlight may
// end before it starts: it then styles nothing).
bool highlights_fit(std::string_view text, std::span<Highlight const> highlights);

// The runs of highlights over a plain style.
std::vector<TextRun> highlight_runs(TextStyle const& style, std::size_t text_len, std::span<Highlight const> highlights);
// Gives each run that lies wholly inside an override that override's family; runs are never split.
void apply_font_family_overrides(std::vector<TextRun>& runs, std::span<FontFamilyOverride const> overrides);
}  // namespace vorn
