// Style runs from highlights and font overrides, and the checks that they fit their text.

#include "vorn/elements/text_runs.h"

#include <algorithm>

#include "util/utf8.h"
#include "vorn/elements/text_layout.h"

namespace vorn {

// Fields left unset keep what the run already has. Colour is blended before the fade, so the fade
// acts on the highlight's colour too.
void HighlightStyle::apply_to(TextRun& run) const
{
    if (font_weight) {
        run.font.weight = *font_weight;
    }
    if (font_style) {
        run.font.style = *font_style;
    }
    if (color) {
        run.color = run.color.blend(*color);
    }
    if (fade_out) {
        // Scales the alpha that is there: a fade of 0.25 on alpha 0.8 leaves 0.6. The clamp keeps
        // the alpha from turning negative or growing.
        run.color.a *= 1.0f - std::clamp(*fade_out, 0.0f, 1.0f);
    }
    if (background_color) {
        run.background_color = background_color;
    }
    if (underline) {
        run.underline = underline;
    }
    if (strikethrough) {
        run.strikethrough = strikethrough;
    }
}

bool runs_cover(std::string_view text, std::span<TextRun const> runs)
{
    std::size_t end = 0;
    for (TextRun const& run : runs) {
        // `end` never passes the text's size, so the subtraction cannot wrap, while `end +
        // run.len` could overflow for a huge length.
        if (run.len > text.size() - end) {
            return false;
        }
        end += run.len;
        if (!util::utf8::is_char_boundary(text, end)) {
            return false;
        }
    }
    // Runs that stop short fail here; an empty text with no runs passes.
    return end == text.size();
}

bool highlights_fit(std::string_view text, std::span<Highlight const> highlights)
{
    std::size_t position = 0;
    for (auto const& [range, style] : highlights) {
        // For a reversed range such as {5, 3} this is 5, so the next highlight must start at 5 or
        // later.
        std::size_t const end = std::max(range.start, range.end);
        if (range.start < position || end > text.size() || !util::utf8::is_char_boundary(text, range.start) ||
            !util::utf8::is_char_boundary(text, range.end)) {
            return false;
        }
        position = end;
    }
    return true;
}

// Expects highlights that pass `highlights_fit`; the lengths are then exact. For 10 bytes with
// highlights [2, 4) and [4, 6) the runs are 2, 2, 2 and 4 long.
std::vector<TextRun> highlight_runs(TextStyle const& style, std::size_t text_len, std::span<Highlight const> highlights)
{
    std::vector<TextRun> runs;
    // Each highlight adds at most a gap run and its own, and one tail may follow.
    runs.reserve(highlights.size() * 2 + 1);
    std::size_t position = 0;
    for (auto const& [range, highlight] : highlights) {
        if (position < range.start) {
            runs.push_back(text_run_of(style, range.start - position));
        }
        // A reversed range still adds a run, of length zero, which leaves the sum of lengths
        // unchanged.
        TextRun run = text_run_of(style, range.end > range.start ? range.end - range.start : 0);
        highlight.apply_to(run);
        runs.push_back(std::move(run));
        // A highlight that ends before it starts styles nothing; the text after it is not
        // covered twice.
        position = std::max(range.start, range.end);
    }
    if (position < text_len) {
        runs.push_back(text_run_of(style, text_len - position));
    }
    return runs;
}

// Walks both lists once, so the overrides must be in text order.
void apply_font_family_overrides(std::vector<TextRun>& runs, std::span<FontFamilyOverride const> overrides)
{
    auto next = overrides.begin();
    std::size_t run_start = 0;
    for (TextRun& run : runs) {
        std::size_t const run_end = run_start + run.len;
        // An override that ends at or before this run's start cannot cover a later run either.
        while (next != overrides.end() && next->first.end <= run_start) {
            ++next;
        }
        // With an override [0, 5) and runs [0, 3) and [3, 6), only the first run changes family.
        if (next != overrides.end() && next->first.start <= run_start && next->first.end >= run_end) {
            run.font.family = next->second;
        }
        run_start = run_end;
    }
}
}  // namespace vorn
