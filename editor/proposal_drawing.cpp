// The runs and rectangles that draw a proposal inside a block.

#include "editor/proposal_drawing.h"

#include <algorithm>

#include "util/utf8.h"

namespace editor::proposal::drawing {

// Works in two passes over the same runs: the first keeps the part of each run that lies before
// `at`, the second the part that lies past the cut. Two runs of 5 with `at` 3 and `removed` 4 give
// 3, then the inserted runs, then 10 - 7 = 3. The inserted lengths are taken as they come, so they
// must add up to the bytes the caller puts in.
std::vector<vorn::TextRun> splice_runs(std::span<vorn::TextRun const> runs, std::size_t at, std::size_t removed,
                                       std::span<vorn::TextRun const> inserted)
{
    std::vector<vorn::TextRun> out;
    // The one extra place is for a run that reaches over the whole cut: it gives a piece to both
    // sides, and no more than one run can do so.
    out.reserve(runs.size() + inserted.size() + 1);
    std::size_t const cut_end = at + removed;
    std::size_t run_start = 0;
    for (vorn::TextRun const& run : runs) {
        std::size_t const run_end = run_start + run.len;
        if (run_start < at) {
            vorn::TextRun before = run;
            before.len = std::min(run_end, at) - run_start;
            out.push_back(std::move(before));
        }
        run_start = run_end;
    }
    out.insert(out.end(), inserted.begin(), inserted.end());
    run_start = 0;
    for (vorn::TextRun const& run : runs) {
        std::size_t const run_end = run_start + run.len;
        if (run_end > cut_end) {
            vorn::TextRun after = run;
            after.len = run_end - std::max(run_start, cut_end);
            out.push_back(std::move(after));
        }
        run_start = run_end;
    }
    return out;
}

std::optional<vorn::TextRun> run_at(std::span<vorn::TextRun const> runs, std::size_t offset)
{
    if (runs.empty()) {
        return std::nullopt;
    }
    std::size_t end = 0;
    for (vorn::TextRun const& run : runs) {
        end += run.len;
        // With `>=`, an offset on the border of two runs takes the earlier one: for runs of 5 and
        // 3, offset 5 gives the first and offset 6 the second.
        if (end >= offset) {
            return run;
        }
    }
    return runs.front();
}

vorn::TextRun plain_run(typography::BlockStyle const& style)
{
    vorn::TextRun run;
    // `runs` sets the length and the colour of each copy it makes of its base, so a run of length
    // 0 can serve as one.
    run.len = 0;
    run.font = style.font;
    run.color = style.color;
    return run;
}

std::vector<vorn::TextRun> runs(Proposal const& proposal, vorn::TextRun const& base, vorn::Hsla link, vorn::Hsla ink)
{
    std::string_view const text = proposal.text;
    std::vector<vorn::TextRun> out;
    // Neighbouring parts of one colour make one run.
    auto push = [&](std::size_t len, vorn::Hsla colour) {
        if (!out.empty() && out.back().color == colour) {
            out.back().len += len;
            return;
        }
        vorn::TextRun run = base;
        run.len = len;
        run.color = colour;
        out.push_back(std::move(run));
    };
    // Fresh ink makes one run even for an empty text, then of length 0; the path below gives no
    // runs for an empty text.
    if (proposal.fresh_ink) {
        push(text.size(), ink);
        return out;
    }
    // When the proposal is not acceptable, both colours are the base colour, and `push` joins all
    // the parts into one run.
    vorn::Hsla const outside = proposal.acceptable ? link : base.color;
    std::vector<ByteRange> inside;
    for (ByteRange const& r : proposal.ranges) {
        // The end is compared with the text's size before either boundary is looked up, and the
        // start is below the end by then, so both lookups stay within the text.
        if (r.start < r.end && r.end <= text.size() && util::utf8::is_char_boundary(text, r.start) &&
            util::utf8::is_char_boundary(text, r.end)) {
            inside.push_back(r);
        }
    }
    std::ranges::sort(inside, {}, &ByteRange::start);
    std::size_t at = 0;
    for (ByteRange const& r : inside) {
        // Ranges may overlap, and `at` marks how far the text is already covered. In a text of 10
        // bytes, ranges 2–6 and 4–8 give 2 outside, 4 inside, then only the 2 new bytes inside,
        // joined to the run before, and 2 outside.
        if (r.end <= at) {
            continue;
        }
        std::size_t const start = std::max(r.start, at);
        if (at < start) {
            push(start - at, outside);
        }
        push(r.end - start, base.color);
        at = r.end;
    }
    // The tail closes the last gap, so the lengths add up to the size of the text.
    if (at < text.size()) {
        push(text.size() - at, outside);
    }
    return out;
}

std::vector<layout::Box> marks(std::span<LayoutRange const> ranges, layout::BlockLayout const& layout,
                               vorn::Point<vorn::Pixels> origin, float margin)
{
    std::vector<layout::Box> out;
    for (LayoutRange const& range : ranges) {
        for (layout::Box const& box : layout.bounds_of(range.start, range.end, false)) {
            out.push_back({origin.x.value + box.x - margin, origin.y.value + box.y - margin, box.width + 2 * margin,
                           box.height + 2 * margin});
        }
    }
    return out;
}

}  // namespace editor::proposal::drawing
