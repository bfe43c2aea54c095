#pragma once

// How far a part that grows in and shrinks out (the panel beside the page) has come. No timer
// drives it: it keeps one instant and one value per change, and each frame works the progress out
// from the clock, so that a copy handed to what is drawn beside the part gives the same progress
// in the same frame without being handed it again.

#include <chrono>
#include <optional>

#include "theme/easing.h"
#include "vorn/base/runtime.h"

namespace ui::motion {

struct Slide {
    // One direction's length and curve.
    struct Way {
        std::chrono::milliseconds time{};
        theme::Easing easing;
        friend bool operator==(Way const&, Way const&) = default;
    };

    Way in;
    Way out;
    // When the current motion began; unset before the first and after a change made without motion.
    std::optional<vorn::Instant> started;
    // The progress (0 hidden, 1 shown) at `started`.
    float from = 0.0f;
    // The direction: true while the part enters or is shown.
    bool showing = false;

    // The progress at `now`, from `from` towards the direction's end.
    float progress(vorn::Instant now) const;
    bool finished(vorn::Instant now) const;

    friend bool operator==(Slide const&, Slide const&) = default;
};

}  // namespace ui::motion
