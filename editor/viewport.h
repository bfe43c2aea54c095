#pragma once

// Where the page stands in its view: the scroll the next frame is asked for, and what the last
// frame laid out (the anchor it settled, the room above block 0, the selection's rectangles, the
// toolbar's zone). The rest of the editor asks through `reveal` and the scrolls; only `take_drawn`
// puts a frame's answer in place, so that the view never mixes two frames.

#include <memory>
#include <optional>

#include <boost/container/small_vector.hpp>

#include "editor/blocks.h"
#include "editor/drawn.h"
#include "editor/scroll_anchor.h"
#include "vorn/geometry/geometry.h"

namespace editor {

class Viewport {
public:
    frame::ScrollAnchor const& anchor() const { return anchor_; }
    std::optional<frame::ScrollAnchor> const& last_scroll() const { return last_scroll_; }
    float top_inset() const { return top_inset_; }
    boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> const& selection_rects() const { return selection_rects_; }
    std::optional<vorn::Bounds<vorn::Pixels>> const& toolbar_zone() const { return toolbar_zone_; }
    bool caret_stood_in() const { return caret_stood_in_; }
    std::shared_ptr<frame::Frame const> const& frame() const { return frame_; }
    ScrollRequests const& requests() const { return requests_; }

    // Asked twice before a frame, the later position is revealed.
    void reveal(document::Position position) { requests_.reveal = position; }
    void scroll_to(float fraction) { requests_.to_fraction = fraction; }
    void scroll_to_anchor(frame::ScrollAnchor anchor) { anchor_ = anchor; }
    void scroll_by(float pixels) { anchor_.offset += pixels; }
    // Moves by whole device pixels, carrying the fraction left over to the next step; false when the
    // step cannot move the view (up at the page's top).
    [[nodiscard]] bool scroll_by_wheel(float pixels, float scale_factor);
    // The blocks were rebuilt: the anchor stays on the same text.
    void follow_blocks(blocks::Change const& change);

    // The frame's side: it takes the requests as it starts and hands back what it laid out; whether
    // the view moved since the frame before.
    ScrollRequests take_requests();
    bool take_drawn(Drawn&& drawn);

private:
    ScrollRequests requests_;
    frame::ScrollAnchor anchor_;
    // What the wheel asked beyond the whole device pixels it moved the page.
    float wheel_rest_ = 0.0f;
    std::optional<frame::ScrollAnchor> last_scroll_;
    float top_inset_ = 0.0f;
    boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> selection_rects_;
    std::optional<vorn::Bounds<vorn::Pixels>> toolbar_zone_;
    bool caret_stood_in_ = false;
    std::shared_ptr<frame::Frame const> frame_;
};

}  // namespace editor
