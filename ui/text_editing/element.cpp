// What both inputs' elements share: their palette and their composed runs.

#include "ui/text_editing/element.h"

#include <algorithm>

namespace ui::text_editing {

theme::Palette const& palette_of(std::optional<bool> appearance, vorn::App const& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The absent case is tested first, since dereferencing an empty optional is undefined.
    return !appearance ? theme.palette() : *appearance ? theme.dark : theme.light;
}

namespace element {

// The run lengths add up to `length`; empty runs are dropped, so a zero `length` gives none. Four
// hidden characters with the middle two marked have `length` 12: shown offsets 3 and 9 give runs
// of 3, 6 and 3.
std::vector<vorn::TextRun> composed_runs(content::Content const& content, vorn::TextRun const& base, std::size_t length)
{
    std::vector<vorn::TextRun> runs;
    auto push = [&](std::size_t len, vorn::TextRun run) {
        if (len > 0) {
            run.len = len;
            runs.push_back(std::move(run));
        }
    };
    if (content.marked_range && !content.text.view().empty()) {
        std::size_t const s = std::min(content::shown_offset(content, content.marked_range->start), length);
        // `s` as the lower bound keeps `e - s` and `length - e` from wrapping below zero.
        std::size_t const e = std::clamp(content::shown_offset(content, content.marked_range->end), s, length);
        push(s, base);
        vorn::TextRun marked = base;
        marked.underline = vorn::UnderlineStyle{vorn::px(1.0f), std::nullopt, false};
        push(e - s, marked);
        push(length - e, base);
    } else {
        push(length, base);
    }
    return runs;
}

}  // namespace element

}  // namespace ui::text_editing
