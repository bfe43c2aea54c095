// The companion's draft as it is typed into the page, drawn in ink.

#include "editor/agent/draft.h"

#include "util/utf8.h"

namespace editor::agent::draft {

// Works out how much of a draft part to show at a given moment and supplies the ink run and
// paragraph cuts for drawing it; with motion off the last listed arrival due by `now` counts at
// once, less what `held_back` withholds.
std::size_t DraftPart::typed(vorn::Instant now, bool motion_off) const
{
    if (!motion_off) {
        return arrivals.type_until(now).typed;
    }
    std::optional<std::size_t> arrived;
    for (typing::Arrival const& arrival : arrivals.times) {
        if (arrival.at <= now) {
            arrived = arrival.len;
        }
    }
    if (!arrived) {
        return 0;
    }
    std::size_t const shown = arrivals.held_back(*arrived);
    return util::utf8::is_char_boundary(arrivals.text, shown) ? shown : 0;
}

namespace drawing {

std::optional<vorn::TextRun> in_ink(std::size_t start, std::size_t end, vorn::TextRun const& base, vorn::Hsla ink)
{
    if (end <= start) {
        return std::nullopt;
    }
    vorn::TextRun run = base;
    run.len = end - start;
    run.color = ink;
    return run;
}

std::vector<Paragraph> paragraphs(std::string_view text)
{
    std::vector<Paragraph> out;
    std::size_t start = 0;
    // The cut skips both line feeds: "a\n\nb" gives 0..1 and 3..4. An empty text still gives one
    // paragraph, 0..0, because the push comes before the exit.
    while (true) {
        std::size_t const gap = text.find("\n\n", start);
        std::size_t const end = gap == std::string_view::npos ? text.size() : gap;
        out.push_back({start, end});
        if (gap == std::string_view::npos) {
            break;
        }
        start = gap + 2;
    }
    return out;
}

}  // namespace drawing

}  // namespace editor::agent::draft
