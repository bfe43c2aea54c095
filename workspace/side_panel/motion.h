#pragma once

#include <chrono>
#include <optional>

#include "theme/easing.h"
#include "ui/motion/slide.h"
#include "vorn/base/runtime.h"
#include "vorn/element/view.h"

// How far the panel beside the page has grown in or shrunk out (`ui::motion::Slide`), and the
// panel that has gone, drawn until its slide out ends.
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

struct Motion : ui::motion::Slide {
    Motion() : Slide{{enter_time, enter_easing}, {leave_time, leave_easing}} {}

    std::optional<Leaving> leaving;
};

}  // namespace workspace::side_panel::motion
