// The stage's pointer gesture: whether a move has started.

#include "workspace/canvas/gesture.h"

#include <algorithm>
#include <cmath>

namespace workspace::canvas::gesture {

// Empty until the move has started, and for a card that is not part of it. A card pressed at x 10
// and moved by 5 is drawn at 15.
std::optional<camera::Point> Move::dragged(api::canvas::CardId const& id) const
{
    if (!moved) {
        return std::nullopt;
    }
    auto const found = std::ranges::find(starts, id, &Start::id);
    if (found == starts.end()) {
        return std::nullopt;
    }
    return camera::Point{camera::whole(found->x + offset.x), camera::whole(found->y + offset.y)};
}

bool past_threshold(camera::Point press, camera::Point p)
{
    // Strict on each axis: 3 pixels are not enough, 4 are.
    return std::abs(p.x - press.x) > DRAG_THRESHOLD || std::abs(p.y - press.y) > DRAG_THRESHOLD;
}

}  // namespace workspace::canvas::gesture
