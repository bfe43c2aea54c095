// The margin's marks of the followed page and the passages of the open card, where the editor
// lays them out this frame.

#include "editor/editor.h"
#include "editor/frame.h"
#include "companion/follow/reading_along.h"
#include "companion/margin/kept_comments.h"
#include "companion/read_page/reading.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace reading = realtime::vael::reading;

namespace {

// The ranges of a comment's passage: every place found, or the whole paragraph for an empty quote;
// none when it is not on the page.
std::vector<follow::page::Range> passage(std::span<follow::page::TextBlock const> blocks, reading::Comment const& comment)
{
    // Both paragraph and quote go into the search, the same one lost() uses, so a comment with no
    // ranges here is one that pruning would not find either.
    auto found = follow::page::located(blocks, comment.paragraph, comment.quote);
    if (!found) {
        return {};
    }
    // The whole block stands in when there are no narrower ranges, so an empty result from this
    // function can only mean that the passage is not on the page. Callers rely on that.
    if (comment.quote.empty() || found->ranges.empty()) {
        return {found->block};
    }
    return found->ranges;
}

}  // namespace

std::vector<margin::Mark> Vael::marks(editor::Editor const& editor) const
{
    // There may be no frame yet, and without one there is no column to place marks beside and no
    // height to keep them within.
    auto const& frame = editor.frame();
    if (!along_->page() || !frame) {
        return {};
    }
    auto const& blocks = along_->page()->blocks;
    return margin::place_marks(
        margin_->comments(along_->page()->page_id),
        [&](reading::Comment const& comment) -> std::optional<vorn::Bounds<vorn::Pixels>> {
            auto const ranges = passage(blocks, comment);
            if (ranges.empty()) {
                return std::nullopt;
            }
            // Only the first rectangle of the first range places the mark, so a quote found in
            // three places still gets one mark. A passage with no rectangles gets none, as
            // place_marks() skips it.
            auto const rects = editor.text_rects(ranges.front().from, ranges.front().to);
            return rects.empty() ? std::nullopt : std::optional(rects.front());
        },
        frame->column.x + frame->column.width, frame->bounds.origin.y.value, frame->bounds.size.height.value);
}

std::vector<vorn::Bounds<vorn::Pixels>> Vael::opened_words(editor::Editor const& editor) const
{
    std::vector<vorn::Bounds<vorn::Pixels>> rects;
    if (!along_->page()) {
        return rects;
    }
    // Here every range of every comment on the card counts, unlike in marks(), so a quote found in
    // three places gives rectangles for all three.
    for (auto const& comment : opened_comments()) {
        for (auto const& range : passage(along_->page()->blocks, comment)) {
            auto laid = editor.text_rects(range.from, range.to);
            rects.insert(rects.end(), laid.begin(), laid.end());
        }
    }
    return rects;
}

std::optional<std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>> Vael::walked_words(
    editor::Editor const& editor) const
{
    auto const* reaction = reading_->walked_to();
    if (!reaction || !along_->page()) {
        return std::nullopt;
    }
    std::vector<vorn::Bounds<vorn::Pixels>> rects;
    for (auto const& range : passage(along_->page()->blocks, *reaction)) {
        auto laid = editor.text_rects(range.from, range.to);
        rects.insert(rects.end(), laid.begin(), laid.end());
    }
    // This must come before the front() below, which needs at least one rectangle; a passage that
    // is on the page but not laid out ends here.
    if (rects.empty()) {
        return std::nullopt;
    }
    // The union starts from a real rectangle, because starting from a default one could stretch
    // the bounds towards the origin. Rectangles spanning x 100 to 200 and 150 to 300 give 100 to
    // 300.
    vorn::Bounds<vorn::Pixels> bounds = rects.front();
    for (auto const& rect : rects) {
        bounds = bounds.union_with(rect);
    }
    return std::pair{std::move(rects), bounds};
}

}  // namespace workspace::vael
