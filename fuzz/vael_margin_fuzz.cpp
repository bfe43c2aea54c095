// Any comments with any first lines (or none) on any frame: every mark lies inside the frame,
// beside the column, holds at least one comment with its notes first, and no comment is on two
// marks.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "companion/margin/placing.h"

// Bytes are decoded in order into the column's right edge, the frame's top and height, then one
// record per comment. The marks placed from them are checked one by one, with `seen` carried
// across all marks.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    namespace margin = workspace::vael::margin;
    namespace reading = realtime::vael::reading;
    auto const require = [](bool holds) {
        if (!holds) {
            std::abort();
        }
    };
    // A read past the end gives 0 but still advances `at`, so a cut-off last record ends the loop
    // below. NaN and infinity become 0 too, since comparisons with NaN would fail the checks.
    auto take = [&](std::size_t& at) {
        float value = 0.0f;
        if (at + sizeof value <= size) {
            std::memcpy(&value, data + at, sizeof value);
        }
        at += sizeof value;
        return std::isfinite(value) ? value : 0.0f;
    };
    std::size_t at = 0;
    float const column_right = take(at);
    float const frame_top = take(at);
    float const frame_height = std::abs(take(at));
    std::vector<reading::Comment> comments;
    std::vector<std::optional<vorn::Bounds<vorn::Pixels>>> lines;
    while (at < size && comments.size() < 256) {
        std::uint8_t const flags = data[at++];
        float const top = take(at);
        float const height = std::abs(take(at));
        reading::Comment comment;
        // The id is the comment's index, which lets the line lookup and the `seen` check find
        // their entry again.
        comment.id = std::to_string(comments.size());
        comment.kind = flags & 1 ? reading::CommentKind::Reaction : reading::CommentKind::Note;
        comments.push_back(comment);
        // Flags of 3 give a reaction with no line; flags of 0 give a note with one.
        lines.push_back(flags & 2 ? std::nullopt
                                  : std::optional(vorn::Bounds<vorn::Pixels>{{vorn::px(0), vorn::px(top)}, {vorn::px(10), vorn::px(height)}}));
    }
    auto const marks = margin::place_marks(
        comments, [&](reading::Comment const& c) { return lines[std::stoul(c.id)]; }, column_right, frame_top, frame_height);
    std::vector<bool> seen(comments.size(), false);
    for (auto const& mark : marks) {
        require(!mark.comments.empty());
        require(mark.bounds.origin.x.value == column_right + 8.0f);
        // The whole mark must fit, so a frame shorter than `mark_size` may get no marks.
        require(mark.bounds.origin.y.value >= frame_top && mark.bounds.origin.y.value + margin::mark_size <= frame_top + frame_height);
        bool reactions = false;
        for (auto const& c : mark.comments) {
            auto const index = std::stoul(c.id);
            require(!seen[index]);
            seen[index] = true;
            reactions = reactions || c.kind == reading::CommentKind::Reaction;
            // Note then reaction passes; reaction then note aborts.
            require(!(reactions && c.kind == reading::CommentKind::Note));
        }
    }
    return 0;
}
