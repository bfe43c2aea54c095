// The page's scrollbar: its thumb, its fade and where a press scrolls to.

#include "editor/scrollbar.h"

#include <algorithm>
#include <chrono>

#include "editor/editor.h"
#include "theme/easing.h"

namespace editor::scrollbar {

namespace {

constexpr theme::Easing fade_curve{0.4f, 0.0f, 1.0f, 1.0f};

// Time since the reveal; a clock that reads earlier than it counts as no time at all.
std::chrono::nanoseconds since(vorn::Instant shown_at, vorn::Instant now)
{
    return now > shown_at ? now - shown_at : std::chrono::nanoseconds(0);
}

}  // namespace

frame::ScrollbarGeometry measure(std::span<frame::PlacedBlock const> placed, std::size_t block_count,
                                 vorn::Bounds<vorn::Pixels> bounds, float rem)
{
    float const top = bounds.top().value;
    float const bottom = bounds.bottom().value;
    float const n = static_cast<float>(block_count);
    std::optional<float> first;
    std::optional<float> last;
    for (frame::PlacedBlock const& block : placed) {
        float const extent = block.extent();
        // Both fractions below divide by the extent, so a block without height is passed over;
        // written this way the test also drops a NaN.
        if (!(extent > 0.0f)) {
            continue;
        }
        float const start = block.bounds.top().value - block.space_above;
        float const end = block.bounds.bottom().value;
        float const k = static_cast<float>(block.index);
        if (!first && end > top) {
            first = k + std::max((top - start) / extent, 0.0f);
        }
        if (!last && start <= bottom && bottom < end) {
            last = k + (bottom - start) / extent;
        }
    }
    // With no block reaching below the view's top the start falls back to 0, and with none
    // crossing its bottom the end falls back to the block count, as when the page ends within the
    // view.
    float const s = first.value_or(0.0f);
    float const e = last.value_or(n);

    frame::ScrollbarGeometry g;
    g.shown = block_count > 0 && (s > 0.0f || e < n);
    float const length = block_count > 0 ? std::clamp((e - s) / n, 0.0f, 1.0f) : 1.0f;
    float const start = block_count > 0 ? s / n : 0.0f;
    // A length of 1 leaves no room to travel and would divide by zero, so the position is then 0.
    float const position = length < 1.0f ? std::clamp(start / (1.0f - length), 0.0f, 1.0f) : 0.0f;
    g.first_fraction = start;
    g.length_fraction = length;
    float const view = bounds.size.height.value;
    // A short thumb is raised to two rems, or to the view's height if that is less. Its top is
    // placed by the travel left after this, so position 1 still puts its end at the bottom of the
    // track.
    float const thumb_height = std::max(std::min(view, 2.0f * rem), view * length);
    float const left = bounds.right().value - rem / 2.0f;
    g.track = {{vorn::px(left), vorn::px(top)}, {vorn::px(rem / 2.0f), vorn::px(view)}};
    g.thumb = {{vorn::px(left), vorn::px(top + (view - thumb_height) * position)},
               {vorn::px(rem / 2.0f), vorn::px(thumb_height)}};
    return g;
}

float alpha(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion)
{
    // Holding comes first, so a held thumb is drawn fully even if the page never scrolled or
    // motion is reduced.
    if (held) {
        return 1.0f;
    }
    if (!shown_at) {
        return 0.0f;
    }
    auto const t = since(*shown_at, now);
    if (t < scrollbar_shown_for) {
        return 1.0f;
    }
    if (reduced_motion) {
        return 0.0f;
    }
    float const progress = std::chrono::duration<float>(t - scrollbar_shown_for) /
                           std::chrono::duration<float>(scrollbar_fade);
    return 1.0f - fade_curve.ease(std::min(progress, 1.0f));
}

bool fading(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion)
{
    // `shown_at` is tested before it is read. With reduced motion `alpha` falls to 0 as soon as
    // the showing ends, so for a thumb not held there is no fade to report.
    return shown_at && since(*shown_at, now) >= scrollbar_shown_for && alpha(shown_at, held, now, reduced_motion) > 0.0f;
}

float fraction_at(frame::ScrollbarGeometry const& geometry, float y, float grab)
{
    // Undoes the placing in `measure`, so the result is on the scale of `first_fraction`. With a
    // track of 500, a thumb of 100 and a length of 0.2, a pointer 250 below the track's top
    // holding the thumb at 50 gives 200 / 400 = 0.5, and 0.5 * 0.8 = 0.4. A thumb that fills the
    // track gives 0.
    float const travel = geometry.track.size.height.value - geometry.thumb.size.height.value;
    float const p = travel <= 0.0f ? 0.0f : std::clamp((y - grab - geometry.track.top().value) / travel, 0.0f, 1.0f);
    return p * (1.0f - geometry.length_fraction);
}

}  // namespace editor::scrollbar
