// Scrolling the view and taking in what a frame laid out.

#include "editor/viewport.h"

#include <cmath>
#include <utility>

namespace editor {

bool Viewport::scroll_by_wheel(float pixels, float scale_factor)
{
    // Up from the page's top the next frame would settle where this one stands: no frame is asked
    // for, and nothing is carried.
    if (pixels <= 0.0f && anchor_ == frame::ScrollAnchor{} && last_scroll_ == anchor_) {
        wheel_rest_ = 0.0f;
        return false;
    }
    float const asked = wheel_rest_ + pixels;
    float const moved = std::round(asked * scale_factor) / scale_factor;
    wheel_rest_ = asked - moved;
    anchor_.offset += moved;
    return true;
}

void Viewport::follow_blocks(blocks::Change const& change)
{
    // A block before the change keeps its index, one the change swallowed gives way to the first
    // new block, and one after it moves with the blocks' count.
    if (anchor_.block >= change.old_end) {
        anchor_.block = anchor_.block + change.new_count - (change.old_end - change.first);
    } else if (anchor_.block >= change.first) {
        anchor_ = {change.first, 0.0f};
    }
}

ScrollRequests Viewport::take_requests() { return std::exchange(requests_, ScrollRequests{}); }

bool Viewport::take_drawn(Drawn&& drawn)
{
    top_inset_ = drawn.top_inset;
    anchor_ = drawn.scroll_anchor;
    requests_.keep_in_view = drawn.keep_in_view;
    frame_ = std::move(drawn.frame);
    selection_rects_ = std::move(drawn.selection_rects);
    toolbar_zone_ = drawn.toolbar_zone;
    caret_stood_in_ = drawn.caret_stood_in;
    auto const previous = std::exchange(last_scroll_, anchor_);
    return previous && *previous != anchor_;
}

}  // namespace editor
