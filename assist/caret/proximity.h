#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

// The pointer's nearness to the caret: the trigger shows only once the pointer has rested within
// 20 px of the caret for 180 ms, with no press, release or drag in the last 260 ms.
namespace assist::caret::proximity {

inline constexpr std::chrono::milliseconds quiet_time{260};
inline constexpr std::chrono::milliseconds rest_time{180};
inline constexpr std::chrono::milliseconds blink_tick{33};
inline constexpr float rest_radius = 20.0f;
inline constexpr float near_radius = 80.0f;

using Point = vorn::Point<float>;

enum Level : std::uint8_t { Away = 0, Near = 1, Shown = 2 };

// What the rest timer is to do after a change.
enum class Rest : std::uint8_t { Start, Keep, Cancel };

struct Pointer {
    std::optional<vorn::Instant> quiet_until;
    // In window coordinates.
    std::optional<Point> position;
    // The caret's x and its vertical middle.
    std::optional<Point> anchor;
    // A button went down inside the page area and has not come up.
    bool pressed = false;
    std::uint8_t level = Away;

    void moved(Point to, Point caret, bool dragging, vorn::Instant now);
    void press(vorn::Instant now);
    void release(vorn::Instant now);

    // Whether nothing of the pointer itself keeps the trigger away.
    bool clear(vorn::Instant now) const;
    std::optional<float> distance() const;

    // Decides `level` after a change; `blocked` says that the menu, a run or the caret's place
    // keeps the trigger away.
    Rest follow(bool blocked, vorn::Instant now, bool rest_pending);
    // The rest timer's end: shown when the pointer is still inside the rest circle.
    void rested(bool blocked, vorn::Instant now);
};

}  // namespace assist::caret::proximity
