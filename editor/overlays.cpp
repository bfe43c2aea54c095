// Placing what floats above the page.

#include "editor/overlays.h"

#include <algorithm>
#include <cmath>

namespace editor::overlays {

// The upper bound is itself raised to the margin, so an item too large for the extent sits at the
// margin instead of at a negative position. With extent 1000, size 200 and margin 10, a value of
// 950 becomes 790; with extent 150 it becomes 10.
float clamp_inside(float value, float size, float extent, float margin)
{
    return std::min(std::max(value, margin), std::max(extent - size - margin, margin));
}

std::pair<vorn::Point<vorn::Pixels>, bool> place_card(vorn::Bounds<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> size,
                                                      vorn::Size<vorn::Pixels> viewport, float rem)
{
    float const margin = 0.75f * rem;
    float const w = size.width.value;
    float const h = size.height.value;
    float x = anchor.left().value + anchor.size.width.value / 2.0f - w / 2.0f;
    // The lower bound wins when the window is too narrow for both.
    x = std::max(std::min(x, viewport.width.value - w - margin), margin);
    float const below = anchor.bottom().value + 0.5f * rem;
    // With a rem of 16, a viewport 768 high, a card 100 high and an anchor from 680 to 700, below
    // is 708 and 808 passes 756, so the card goes above at 680 - 8 - 100 = 572.
    bool const above = below + h > viewport.height.value - margin;
    float const y = above ? std::max(anchor.top().value - 0.5f * rem - h, margin) : below;
    return {{vorn::px(std::round(x)), vorn::px(std::round(y))}, above};
}

std::pair<vorn::Point<vorn::Pixels>, bool> place_passage_card(vorn::Bounds<vorn::Pixels> anchor, float column_right,
                                                              float bounds_right, vorn::Size<vorn::Pixels> size,
                                                              vorn::Size<vorn::Pixels> viewport, float rem)
{
    float const margin = 0.75f * rem;
    float const w = size.width.value;
    float const h = size.height.value;
    float x = column_right + 2.5f * rem;
    float y = anchor.top().value;
    bool above = false;
    // The smaller of the two right edges decides. With a rem of 16, a column ending at 800 and a
    // card 300 wide, x is 840 and the edge must be at 1152 or more.
    if (x + w + margin > std::min(bounds_right, viewport.width.value)) {
        x = anchor.left().value;
        float const below = anchor.bottom().value + 0.5f * rem;
        float const over = anchor.top().value - 0.5f * rem - h;
        // Below wins when there is no room over the passage either.
        above = !(over < margin || below + h + margin <= viewport.height.value);
        // `over` is used only when it keeps the margin at the top and below does not fit.
        // Otherwise `below` is taken even when it is short, and the clamp at the end pulls the
        // card up.
        y = above ? over : below;
    }
    return {{vorn::px(std::round(clamp_inside(x, w, viewport.width.value, margin))),
             vorn::px(std::round(clamp_inside(y, h, viewport.height.value, margin)))},
            above};
}

vorn::Point<vorn::Pixels> place_at_point(vorn::Point<vorn::Pixels> point, vorn::Size<vorn::Pixels> size,
                                         vorn::Size<vorn::Pixels> viewport, float rem)
{
    // The minimum is taken first so that the left and top edges win when the window is too small
    // for the tools.
    float const x = std::max(std::min(point.x.value, viewport.width.value - size.width.value - rem / 2.0f), rem / 2.0f);
    float const y = std::max(std::min(point.y.value, viewport.height.value - size.height.value - rem / 2.0f), rem / 2.0f);
    return {vorn::px(std::round(x)), vorn::px(std::round(y))};
}

std::vector<float> stack(std::span<float const> tops, std::span<float const> heights)
{
    std::vector<float> out;
    out.reserve(tops.size());
    float previous_bottom = 0.0f;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        // The first top is kept as it is, even when negative, since nothing lies before it. Tops
        // 10, 20, 80 with heights of 30 give 10, 40, 80. There must be a height for each top.
        float const y = i == 0 ? tops[i] : std::max(tops[i], previous_bottom);
        out.push_back(y);
        previous_bottom = y + heights[i];
    }
    return out;
}

}  // namespace editor::overlays
