// Shaping a window's styled runs through its line layout cache.

#include "vorn/text/window_text_system.h"

#include "util/log.h"

namespace vorn {

namespace {

constexpr std::string_view log_target = "vorn::text_system";

// Compares the background as well, which layout_line leaves out of its own check. Font and letter
// spacing play no part.
bool same_decoration(DecorationRun const& run, TextRun const& text_run)
{
    return run.color == text_run.color && run.background_color == text_run.background_color &&
           run.underline == text_run.underline && run.strikethrough == text_run.strikethrough;
}

// Appends `len` bytes of `run` to the decoration runs; answers whether a new decoration run began.
bool push_decoration(std::vector<DecorationRun>& decorations, TextRun const& run, std::size_t len)
{
    // Neighbouring runs that differ only in font or spacing become one decoration run: 5 and 3
    // bytes give a single run of 8.
    if (!decorations.empty() && same_decoration(decorations.back(), run)) {
        decorations.back().len += static_cast<std::uint32_t>(len);
        return false;
    }
    decorations.push_back({static_cast<std::uint32_t>(len), run.color, run.background_color, run.underline,
                           run.strikethrough});
    return true;
}

// A change of decoration starts a new font run even if font and spacing stay the same: 4 black and
// 4 red bytes of one font give two runs.
void push_font_run(std::vector<FontRun>& font_runs, std::size_t len, FontId font_id, float letter_spacing,
                   bool decoration_differs)
{
    if (!font_runs.empty() && !decoration_differs && font_runs.back().font_id == font_id &&
        font_runs.back().letter_spacing == letter_spacing) {
        font_runs.back().len += len;
        return;
    }
    font_runs.push_back({len, font_id, letter_spacing});
}

}  // namespace

// The parameter is read for the cache and then moved into the member. Members initialise in
// declaration order, so the cache must be declared before text_system_.
WindowTextSystem::WindowTextSystem(std::shared_ptr<TextSystem> text_system)
    : line_layout_cache_(text_system->platform(), text_system->font_generation()), text_system_(std::move(text_system))
{
}

ShapedLine WindowTextSystem::shape_line(SharedString text, Pixels font_size, std::span<TextRun const> runs,
                                        std::optional<Pixels> force_width)
{
    std::vector<DecorationRun> decorations;
    decorations.reserve(32);
    for (auto const& run : runs) {
        push_decoration(decorations, run, run.len);
    }
    // Must come before the text is moved into the result, since the layout reads it through a
    // view.
    auto layout = layout_line(text.view(), font_size, runs, force_width);
    return {std::move(layout), std::move(text), std::move(decorations)};
}

std::shared_ptr<LineLayout const> WindowTextSystem::layout_line(std::string_view text, Pixels font_size,
                                                                std::span<TextRun const> runs,
                                                                std::optional<Pixels> force_width)
{
    // Borrowed from the pool to reuse its storage, and returned once the cache is done with it.
    auto font_runs = text_system_->take_font_runs();
    // The run that began the current stretch of equal decoration. Later runs in the stretch
    // matched it, so comparing with it is enough; null makes the first run count as different.
    TextRun const* last = nullptr;
    for (auto const& run : runs) {
        // The background colour does not split font runs here: only what is drawn with the glyphs.
        bool differs = !last || !(last->color == run.color && last->underline == run.underline &&
                                  last->strikethrough == run.strikethrough);
        if (differs) {
            last = &run;
        }
        push_font_run(font_runs, run.len, text_system_->resolve_font(run.font), run.letter_spacing, differs);
    }
    auto layout = line_layout_cache_.layout_line(text, font_size, font_runs, force_width);
    text_system_->return_font_runs(std::move(font_runs));
    return layout;
}

// Splits the text at newlines and gives one WrappedLine for each paragraph, empty ones included:
// an empty text gives one line and "a\n" gives two. The runs are consumed across paragraphs, and
// their lengths count the newline bytes.
std::vector<WrappedLine> WindowTextSystem::shape_text(SharedString const& text, Pixels font_size,
                                                      std::span<TextRun const> runs, std::optional<Pixels> wrap_width,
                                                      std::optional<std::size_t> line_clamp)
{
    std::vector<WrappedLine> lines;
    auto font_runs = text_system_->take_font_runs();
    std::string_view whole = text.view();
    bool single = whole.find('\n') == std::string_view::npos;

    // The position in the runs, kept from one paragraph to the next: the current run and how many
    // of its bytes are used.
    std::size_t run_ix = 0;
    std::size_t run_used = 0;
    auto skip_empty_runs = [&] {
        // A loop, because several runs of length zero may follow one another.
        while (run_ix < runs.size() && run_used == runs[run_ix].len) {
            ++run_ix;
            run_used = 0;
        }
    };
    std::size_t boundaries_so_far = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t newline = whole.find('\n', start);
        std::size_t end = newline == std::string_view::npos ? whole.size() : newline;
        std::string_view paragraph = whole.substr(start, end - start);

        std::vector<DecorationRun> decorations;
        decorations.reserve(32);
        // Font run lengths count from the start of the paragraph, so nothing may remain from the
        // one before.
        font_runs.clear();
        std::size_t left = paragraph.size();
        while (left > 0) {
            skip_empty_runs();
            if (run_ix >= runs.size()) {
                util::log::warn(log_target, "`TextRun`s do not cover the entire to be shaped text");
                break;
            }
            auto const& run = runs[run_ix];
            // A piece ends with the run or the paragraph, whichever is first. For "ab\ncd" with
            // runs of 4 and 1 bytes, the first paragraph takes 2 from the first run, the newline
            // takes 1, and "cd" takes 1 from each run.
            std::size_t piece = std::min(run.len - run_used, left);
            bool differs = push_decoration(decorations, run, piece);
            // Here a change of background also splits the font runs, because the answer comes from
            // push_decoration.
            push_font_run(font_runs, piece, text_system_->resolve_font(run.font), run.letter_spacing, differs);
            run_used += piece;
            left -= piece;
        }

        std::optional<std::size_t> limit;
        if (line_clamp) {
            // Only wrap boundaries use up the clamp. With a clamp of 3 the first paragraph gets a
            // limit of 2; if it wraps twice, the next gets 0. Both checks keep the unsigned
            // subtraction from wrapping below zero.
            std::size_t remaining = *line_clamp > boundaries_so_far ? *line_clamp - boundaries_so_far : 0;
            limit = remaining > 0 ? remaining - 1 : 0;
        }
        // Runs that fell short leave the rest of the paragraph unshaped.
        std::size_t covered = paragraph.size() - left;
        // Without a newline the paragraph is the whole text, so the caller's string serves and
        // none is built from the view.
        SharedString paragraph_text = single ? text : SharedString(paragraph);
        auto layout = line_layout_cache_.layout_wrapped_line(paragraph.substr(0, covered), font_size, font_runs,
                                                             wrap_width, limit);
        // Has to be read before the layout is moved into the result.
        boundaries_so_far += layout->wrap_boundaries.size();
        lines.push_back({std::move(layout), std::move(decorations), std::move(paragraph_text)});

        if (newline == std::string_view::npos) {
            break;
        }
        // The newline byte belongs to no paragraph but is taken from the runs all the same.
        skip_empty_runs();
        // Spent runs were skipped just above, so this run has a byte left and its use cannot
        // exceed its length. When the runs are exhausted there is nothing to charge.
        if (run_ix < runs.size()) {
            ++run_used;
        }
        start = newline + 1;
    }
    text_system_->return_font_runs(std::move(font_runs));
    return lines;
}

}  // namespace vorn
