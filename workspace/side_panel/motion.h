#pragma once

#include <chrono>
#include <optional>

#include "theme/easing.h"
#include "vorn/base/runtime.h"
#include "vorn/element/view.h"

// How far the panel beside the page has grown in or shrunk out. No timer drives it: the state
// keeps one instant and one value per change, and each frame works the progress out from the clock.
namespace workspace::side_panel::motion {

inline constexpr std::chrono::milliseconds enter_time{120};
inline constexpr std::chrono::milliseconds leave_time{80};
inline constexpr theme::Easing enter_easing{0.16f, 1.0f, 0.3f, 1.0f};
inline constexpr theme::Easing leave_easing{0.4f, 0.0f, 1.0f, 1.0f};

// The view of a panel sliding out, drawn until the task that removes it wakes.
struct Leaving {
    vorn::AnyView view;
    vorn::Task<void> task;
};

struct Motion {
    // When the current motion began; unset before the first and after a change made without motion.
    std::optional<vorn::Instant> started;
    // The progress (0 hidden, 1 shown) at `started`.
    float from = 0.0f;
    // The direction: true while a panel enters or is shown.
    bool showing = false;
    std::optional<Leaving> leaving;

    // The progress at `now`, from `from` towards the direction's end.
    float progress(vorn::Instant now) const;
    bool finished(vorn::Instant now) const;
};

}  // namespace workspace::side_panel::motion
