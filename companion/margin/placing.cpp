// Where the margin's marks stand this frame: beside the text column, level with their passages,
// comments close together sharing one.

#include "companion/margin/placing.h"

#include <algorithm>
#include <cmath>

namespace workspace::vael::margin {

namespace reading = realtime::vael::reading;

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

}  // namespace workspace::vael::margin
