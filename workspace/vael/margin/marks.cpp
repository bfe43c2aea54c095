// Where the margin's marks stand this frame: beside the text column, level with their passages,
// comments close together sharing one.

#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

namespace reading = realtime::vael::reading;

namespace margin {

std::vector<Mark> place_marks(std::vector<reading::Comment> const& comments,
                              std::function<std::optional<vorn::Bounds<vorn::Pixels>>(reading::Comment const&)> const& first_rect,
                              float column_right, float frame_top, float frame_height)
{
    std::vector<Mark> marks;
    for (auto const& comment : comments) {
        auto const r = first_rect(comment);
        if (!r) {
            continue;
        }
        // Centred on a line up to 24 px tall, level with the top of a taller one.
        float const y = r->origin.y.value + std::min(r->size.height.value / 2.0f, mark_size / 2.0f) - mark_size / 2.0f;
        if (y < frame_top || y + mark_size > frame_top + frame_height) {
            continue;
        }
        auto near = std::ranges::find_if(marks, [&](Mark const& m) { return std::abs(m.bounds.origin.y.value - y) < mark_grouping; });
        if (near != marks.end()) {
            near->comments.push_back(comment);
            continue;
        }
        marks.push_back(Mark{{comment},
                             {{vorn::px(column_right + 8.0f), vorn::px(y)}, {vorn::px(mark_size), vorn::px(mark_size)}}});
    }
    for (auto& mark : marks) {
        std::ranges::stable_sort(mark.comments, {}, [](reading::Comment const& c) { return c.kind == reading::CommentKind::Reaction; });
    }
    return marks;
}

}  // namespace margin

namespace {

// The ranges of a comment's passage: every place found, or the whole paragraph for an empty quote;
// none when it is not on the page.
std::vector<follow::page::Range> passage(std::span<follow::page::TextBlock const> blocks, reading::Comment const& comment)
{
    auto found = follow::page::located(blocks, comment.paragraph, comment.quote);
    if (!found) {
        return {};
    }
    if (comment.quote.empty() || found->ranges.empty()) {
        return {found->block};
    }
    return found->ranges;
}

}  // namespace

std::vector<margin::Mark> Vael::marks(editor::Editor const& editor) const
{
    auto const& frame = editor.frame();
    if (!following.page || !frame) {
        return {};
    }
    auto const& blocks = following.page->blocks;
    return margin::place_marks(
        margin.comments(following.page->page_id),
        [&](reading::Comment const& comment) -> std::optional<vorn::Bounds<vorn::Pixels>> {
            auto const ranges = passage(blocks, comment);
            if (ranges.empty()) {
                return std::nullopt;
            }
            auto const rects = editor.text_rects(ranges.front().from, ranges.front().to);
            return rects.empty() ? std::nullopt : std::optional(rects.front());
        },
        frame->column.x + frame->column.width, frame->bounds.origin.y.value, frame->bounds.size.height.value);
}

std::vector<vorn::Bounds<vorn::Pixels>> Vael::opened_words(editor::Editor const& editor) const
{
    std::vector<vorn::Bounds<vorn::Pixels>> rects;
    if (!following.page) {
        return rects;
    }
    for (auto const& comment : opened_comments()) {
        for (auto const& range : passage(following.page->blocks, comment)) {
            auto laid = editor.text_rects(range.from, range.to);
            rects.insert(rects.end(), laid.begin(), laid.end());
        }
    }
    return rects;
}

}  // namespace workspace::vael
