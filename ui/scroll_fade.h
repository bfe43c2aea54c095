#pragma once

// A vertically scrolling box of limited height with a soft band over each edge beyond which
// content lies: the top band while something is scrolled away above, the bottom band while more
// lies below. Each band runs from the surface's colour to transparent and fades in or out over
// 180 ms when it becomes wanted or unwanted.

#include <optional>
#include <utility>

#include "ui/motion/motion.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace ui::scroll_fade {

// One band between frames.
struct Band {
    // When it last changed between shown and hidden; none until its first change.
    std::optional<vorn::Instant> since;
    bool shown = false;

    // Takes in whether the band is wanted now; a change restarts its fade from the start.
    void want(bool wanted, vorn::Instant now);
    // Its opacity at `now`: at once 1 or 0 before its first change or with reduced motion,
    // otherwise along the fade.
    float opacity(vorn::Instant now, bool reduced_motion) const;
    // Whether its fade still runs at `now` and needs frames.
    bool fading(vorn::Instant now, bool reduced_motion) const;
};

struct Bands {
    Band top;
    Band bottom;
    // Whether the bands were placed from a scroll position the box has been laid out with.
    bool settled = false;
};

// The fade of a band.
inline constexpr motion::Timing band_fade{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};

// Which bands the scroll position asks for: the top one once more than half a pixel is scrolled
// away above, the bottom one while more than half a pixel lies below.
struct Wanted {
    bool top = false;
    bool bottom = false;
};
Wanted wanted(vorn::ScrollHandle const& handle);

class ScrollFade {
public:
    // `id` names the scrolling box and, followed by "-bands", the bands' state; `color` is the
    // surface the box sits on; the box grows up to `max_height` logical pixels.
    template <typename E>
        requires vorn::IntoElement<E>
    ScrollFade(util::SharedString id, vorn::ScrollHandle handle, E child, vorn::Hsla color, float max_height)
        : id_(std::move(id)),
          handle_(std::move(handle)),
          child_(vorn::into_any_element(std::move(child))),
          color_(color),
          max_height_(max_height)
    {
    }

    vorn::Div render(vorn::Window& window, vorn::App& app) &&;

private:
    util::SharedString id_;
    vorn::ScrollHandle handle_;
    vorn::AnyElement child_;
    vorn::Hsla color_;
    float max_height_;
};

}  // namespace ui::scroll_fade
