// Where the caption goes and how it fades in.

#include "companion/presence/caption.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "theme/easing.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace workspace::vael::presence {

namespace placement {

// Picks the caption's place by scoring candidates, and fades the caption in by elapsed time.
// caption_position tries one or three spots at each of four corners, clamps them towards the
// window, and adds up costs for overlap, for crossing back past the anchor, for distance and for
// the corner itself; the lowest sum wins. caption_opacity works apart from that: it keeps the
// first placed instant in the window's element state and asks for further frames until the curve
// reaches 1.
struct Rect {
    float left, top, right, bottom;
};

Rect rect(vorn::Bounds<vorn::Pixels> b)
{
    return {b.origin.x.value, b.origin.y.value, b.origin.x.value + b.size.width.value,
            b.origin.y.value + b.size.height.value};
}

float shared_area(Rect a, Rect b)
{
    float const w = std::min(a.right, b.right) - std::max(a.left, b.left);
    float const h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive: rectangles apart on both axes give two negative ones, whose
    // product would look like a real overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

struct Corner {
    bool right;
    bool below;
    float penalty;
};

// The penalty is added to the other costs, so below left must be more than 40 cheaper on those to
// beat below right.
constexpr std::array<Corner, 4> corners{{{true, true, 0}, {false, true, 40}, {true, false, 80}, {false, false, 120}}};

}  // namespace placement

vorn::Point<vorn::Pixels> caption_position(vorn::Point<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> size,
                                           vorn::Bounds<vorn::Pixels> subject, vorn::Size<vorn::Pixels> viewport,
                                           CaptionClear const& clear)
{
    using placement::Rect;
    float const ax = anchor.x.value;
    float const ay = anchor.y.value;
    float const w = size.width.value;
    float const h = size.height.value;
    float const vw = viewport.width.value;
    float const vh = viewport.height.value;
    float const right = clear.right_edge ? std::min(*clear.right_edge, vw) : vw;
    Rect const s = placement::rect(subject);
    // In a 1200 by 900 window, a subject under 360000 square pixels is small. A larger one gets
    // only the near spot at each corner and adds no overlap cost.
    bool const small = subject.size.width.value * subject.size.height.value < vw * vh / 3;

    std::optional<std::pair<float, vorn::Point<vorn::Pixels>>> best;
    for (placement::Corner const& corner : placement::corners) {
        float const near_x = corner.right ? ax + 16 : ax - 16 - w;
        float const near_y = corner.below ? ay + 10 : ay - 10 - h;
        // The far spots also clear the subject by 8: with ax 100 and s.right 200, near_x is 116
        // and far_x is 208.
        float const far_x = corner.right ? std::max(ax + 16, s.right + 8) : std::min(ax - 16 - w, s.left - 8 - w);
        float const far_y = corner.below ? std::max(ay + 10, s.bottom + 8) : std::min(ay - 10 - h, s.top - 8 - h);
        std::array<std::pair<float, float>, 3> const offered{{{near_x, near_y}, {near_x, far_y}, {far_x, near_y}}};
        for (std::size_t i = 0; i < (small ? 3u : 1u); ++i) {
            // The lower bound is applied last, so a caption too wide for the room keeps its left
            // edge at 8 and runs over on the right.
            float const x = std::max(std::min(offered[i].first, right - w - 8), 8.0f);
            float const y = std::max(std::min(offered[i].second, vh - h - 8), 8.0f);
            Rect const caption{x, y, x + w, y + h};
            // Crossing back over the figure's side of the corner costs the most.
            float const back_x = corner.right ? std::max(ax + 16 - x, 0.0f) : std::max(x + w - (ax - 16), 0.0f);
            float const back_y = corner.below ? std::max(ay + 10 - y, 0.0f) : std::max(y + h - (ay - 10), 0.0f);
            // With ax 780, w 100 and a right limit of 800, x is clamped from 796 to 692; back_x is
            // then 104 and costs 416.
            float cost = 4 * (back_x + back_y) + corner.penalty;
            if (small) {
                cost += 4 * placement::shared_area(caption, s);
            }
            if (clear.dock) {
                cost += placement::shared_area(caption, placement::rect(*clear.dock));
            }
            // Takes the corner's own offset off again, so a near spot that was not clamped has a
            // distance cost of zero.
            float const tail_x = corner.right ? x - 16 : x + w + 16;
            float const tail_y = corner.below ? y - 10 : y + h + 10;
            cost += std::hypot(ax - tail_x, ay - tail_y);
            // The strict comparison leaves a tie with the earlier candidate, so the order of the
            // corners matters.
            if (!best || cost < best->first) {
                best = {cost, {vorn::px(x), vorn::px(y)}};
            }
        }
    }
    return best ? best->second : anchor;
}

namespace fade {

constexpr theme::Easing curve{0.25f, 0.1f, 0.25f, 1.0f};
constexpr double seconds = 0.12;

}  // namespace fade

float caption_opacity(vorn::GlobalElementId const* id, bool placed, vorn::Window& window, vorn::App& app)
{
    // Without an id there is no state to time a fade from, so the caption is fully opaque.
    if (!id) {
        return 1;
    }
    vorn::Instant const now = app.background_executor().now();
    auto const since = window.with_element_state<CaptionShown>(*id, [&](std::optional<CaptionShown> kept, vorn::Window&) {
        CaptionShown const shown{placed ? std::optional(kept && kept->since ? *kept->since : now) : std::nullopt};
        return std::pair(shown.since, shown);
    });
    if (!since) {
        return 0;
    }
    if (app.reduced_motion) {
        return 1;
    }
    double const elapsed = std::chrono::duration<double>(now - *since).count();
    // 0.06 s gives t = 0.5 before easing; a clock that reads earlier than the start gives 0.
    double const t = std::min(std::max(elapsed, 0.0) / fade::seconds, 1.0);
    float const opacity = fade::curve.ease(static_cast<float>(t));
    if (opacity < 1) {
        // Each frame of the fade asks for the next one; without this it could stall partway.
        window.request_animation_frame();
    }
    return opacity;
}

}  // namespace workspace::vael::presence
