// Demonstration drags: a planned sweep over the laid-out page, advanced frame by frame, that gives
// way as soon as the writer's own input moves the selection.

#include <algorithm>
#include <cmath>

#include "editor/agent/drag.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "editor/layout.h"
#include "util/graphemes.h"

namespace editor {

using agent::drag::Stroke;
using agent::drag::Waypoint;
using document::Position;
using Point = vorn::Point<vorn::Pixels>;

namespace agent::drag {

// Plans a selection sweep over the drawn page and plays it back by elapsed time. `start_drag`
// takes character stops from `graphemes`, finds their window points with `locate` and cuts them
// into strokes where the line changes; `Stroke::through` gives each stroke its path lengths and
// duration. `drag_on` picks the stroke for the elapsed time, moves the selection head and looks
// the points up again. The `TextDrag` remembers the selection the drag last set, which each
// `drag_on` call first compares with the real one.
std::optional<Stroke> Stroke::through(std::span<std::pair<Waypoint, Point> const> points, bool quick)
{
    if (points.size() < 2) {
        return std::nullopt;
    }
    Stroke stroke;
    float length = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            length += std::hypot(points[i].second.x.value - points[i - 1].second.x.value,
                                 points[i].second.y.value - points[i - 1].second.y.value);
        }
        stroke.waypoints.push_back(points[i].first);
        // Lengths run on from the first point: gaps of 30 and 40 pixels store 0, 30 and 70. They
        // never decrease, which the search in `drag_on` depends on.
        stroke.lengths.push_back(length);
    }
    if (length == 0.0f) {
        return std::nullopt;
    }
    // A quick stroke of 400 pixels takes 280 ms, and from 720 pixels on the cap of 360 holds. A
    // normal one of 700 pixels takes 1180 ms, and below 224 pixels the floor of 500 holds.
    double const ms = quick ? std::min(0.25 * length + 180.0, 360.0) : std::max(length / 0.7 + 180.0, 500.0);
    stroke.duration = std::chrono::duration_cast<vorn::Duration>(std::chrono::duration<double, std::milli>(ms));
    return stroke;
}

}  // namespace agent::drag

std::optional<Point> Editor::locate(Position position, bool downstream) const
{
    if (!frame() || blocks().empty()) {
        return std::nullopt;
    }
    // Finds the first block starting after the position, so the one before it is the last that
    // starts at or before it. This needs the blocks in order of their starts.
    auto const after = std::upper_bound(blocks().blocks.begin(), blocks().blocks.end(), position,
                                        [](Position p, blocks::Block const& b) { return p < b.start; });
    if (after == blocks().blocks.begin()) {
        return std::nullopt;
    }
    std::size_t const index = static_cast<std::size_t>(after - blocks().blocks.begin()) - 1;
    blocks::Block const& block = blocks().blocks[index];
    if (block.is_scene_break() || position > block.text_end()) {
        return std::nullopt;
    }
    frame::PlacedBlock const* placed = frame()->placed_block(index);
    if (!placed || !placed->layout) {
        return std::nullopt;
    }
    auto const offset = block.index_of(position);
    if (!offset) {
        return std::nullopt;
    }
    layout::BlockLayout const& layout = *placed->layout;
    Point point;
    std::string_view const text = block.text.view();
    // The upstream point is the right edge of the character before the position, which keeps it on
    // the upper line at a soft break. At the start of a block there is no such character, so the
    // downstream point serves for both.
    if (!downstream && offset->value > 0) {
        std::size_t const start = util::graphemes::previous(text, offset->value);
        auto const boxes = layout.glyph_bounds(TextIndex(start), *offset);
        if (boxes.empty()) {
            return std::nullopt;
        }
        layout::GlyphBox const& last = boxes.back();
        point = {vorn::px(placed->text_origin.x.value + last.x + last.width),
                 vorn::px(placed->text_origin.y.value + last.y + last.height / 2.0f)};
    } else {
        layout::DrawnPoint const drawn = layout.drawn_point(layout.to_layout(*offset));
        point = {vorn::px(placed->text_origin.x.value + drawn.x),
                 vorn::px(placed->text_origin.y.value + drawn.y + layout.line_height / 2.0f)};
    }
    vorn::Bounds<vorn::Pixels> const& visible = frame()->bounds;
    // A point outside the frame counts as not found; the left and top edges belong to it, the
    // right and bottom ones do not.
    if (point.x < visible.left() || point.x >= visible.right() || point.y < visible.top() ||
        point.y >= visible.bottom()) {
        return std::nullopt;
    }
    return point;
}

// The character boundaries strictly between `from` and `to`, in page order. A block's own start is
// left out, so the first stop in a later block comes after its first character.
std::vector<Position> Editor::graphemes(Position from, Position to) const
{
    std::vector<Position> out;
    for (blocks::Block const& block : blocks().blocks) {
        if (block.is_scene_break() || block.text_end() <= from) {
            continue;
        }
        if (block.start >= to) {
            break;
        }
        std::string_view const text = block.text.view();
        for (std::size_t byte : util::graphemes::boundaries(text)) {
            if (byte == 0) {
                continue;
            }
            if (auto position = block.position_at(TextIndex(byte)); position && *position > from && *position < to) {
                out.push_back(*position);
            }
        }
    }
    return out;
}

std::optional<agent::drag::TextDrag> Editor::start_drag(Position from, Position to, vorn::Context<Editor>& cx)
{
    auto const start = locate(from, true);
    // Fails before the selection is touched when the starting point is not on screen.
    if (!start) {
        return std::nullopt;
    }
    agent::drag::TextDrag drag;
    std::vector<std::pair<Waypoint, Point>> points{{Waypoint{from, true}, *start}};
    auto add = [&](std::span<std::pair<Waypoint, Point> const> through, bool quick) {
        // A single point or a path without length adds no stroke, so `add` can be called without
        // checking first.
        if (auto stroke = Stroke::through(through, quick)) {
            drag.strokes.push_back(std::move(*stroke));
        }
    };
    auto apart = [](Point a, Point b) { return std::fabs(a.y.value - b.y.value) > 4.0f; };

    std::vector<Position> stops = graphemes(from, to);
    stops.push_back(to);
    for (Position q : stops) {
        // Stops that are not on screen are left out of the path; the drag still ends on `to`,
        // since `drag_on` sets the target itself.
        auto const up = locate(q, false);
        if (!up) {
            continue;
        }
        std::pair<Waypoint, Point> const upstream{Waypoint{q, false}, *up};
        if (apart(*up, points.back().second)) {
            // A new line: finish the line, then return quickly to the start of the next.
            add(points, false);
            // Copies the finished line's last point before `points` is replaced below.
            std::array const back{points.back(), upstream};
            add(back, true);
            points = {upstream};
        } else {
            points.push_back(upstream);
        }
        // The drag ends on the upstream side of `to`, so the last stop needs no move down to the
        // next line.
        if (q != to) {
            auto const down = locate(q, true);
            if (down && apart(*down, *up)) {
                // A soft line break: the boundary ends the upper line and starts the lower one.
                add(points, false);
                std::pair<Waypoint, Point> const downstream{Waypoint{q, true}, *down};
                std::array const wrap{upstream, downstream};
                add(wrap, true);
                points = {downstream};
            }
        }
    }
    add(points, false);

    // Collapses the selection at the start and records that same state, which the first `drag_on`
    // call expects to find.
    select(from, from, cx);
    drag.anchor = from;
    drag.target = to;
    drag.selection_anchor = from;
    drag.selection_head = from;
    drag.pointer = *start;
    return drag;
}

std::expected<agent::drag::Dragged, agent::drag::DragLost> Editor::drag_on(agent::drag::TextDrag& drag,
                                                                            vorn::Duration elapsed, bool finish,
                                                                            vorn::Context<Editor>& cx)
{
    if (selection().anchor != drag.selection_anchor || selection().head != drag.selection_head) {
        return std::unexpected(agent::drag::DragLost{});
    }
    auto set_head = [&](Position head) {
        // Skips the selection call when the head has not moved, as happens on frames that fall
        // between two characters.
        if (drag.selection_anchor == drag.anchor && drag.selection_head == head) {
            return;
        }
        select(drag.anchor, head, cx);
        drag.selection_anchor = drag.anchor;
        drag.selection_head = head;
    };
    if (!finish) {
        // `elapsed` counts from the start of the whole drag, since each call walks the strokes
        // from the first. With strokes of 500 and 280 ms, 640 ms is 140 ms into the second,
        // halfway.
        vorn::Duration remainder = elapsed;
        for (Stroke const& stroke : drag.strokes) {
            if (remainder >= stroke.duration) {
                remainder -= stroke.duration;
                continue;
            }
            double const s = std::chrono::duration<double>(remainder) / std::chrono::duration<double>(stroke.duration);
            // Eases in and out: 0, 0.5 and 1 map to themselves, while 0.25 gives about 0.10.
            double const eased = s * s * s * (6.0 * s * s - 15.0 * s + 10.0);
            float const d = static_cast<float>(eased) * stroke.lengths.back();
            std::size_t j = 1;
            // Finds the segment holding distance `d`. With lengths 0, 30 and 70, a distance of 35
            // lies in the segment from 30 to 70 with `f` at 0.125, so the head stays on the nearer
            // waypoint, the one at 30.
            while (j + 1 < stroke.lengths.size() && d > stroke.lengths[j]) {
                ++j;
            }
            std::size_t const i = j - 1;
            float const span = stroke.lengths[j] - stroke.lengths[i];
            float const f = span == 0.0f ? 1.0f : (d - stroke.lengths[i]) / span;
            set_head(stroke.waypoints[f < 0.5f ? i : j].position);
            auto const a = locate(stroke.waypoints[i].position, stroke.waypoints[i].downstream);
            auto const b = locate(stroke.waypoints[j].position, stroke.waypoints[j].downstream);
            // If either end has left the screen, the pointer keeps its last place while the
            // selection goes on.
            if (a && b) {
                drag.pointer = {vorn::px(a->x.value + f * (b->x.value - a->x.value)),
                                vorn::px(a->y.value + f * (b->y.value - a->y.value))};
            }
            return agent::drag::Dragged{drag.pointer, false};
        }
    }
    // Reached when asked to finish, when the time has run past the last stroke, or when there are
    // no strokes; in each case the head lands exactly on the target.
    set_head(drag.target);
    if (auto end = locate(drag.target, false)) {
        drag.pointer = *end;
    }
    return agent::drag::Dragged{drag.pointer, true};
}

}  // namespace editor
