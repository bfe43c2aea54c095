#pragma once

#include <cstdint>
#include <deque>

#include "vorn/base/runtime.h"

namespace vorn {

// A window's record of recent input. Fast input (at least `threshold` inputs a second over the
// last `span`) keeps frames presented and unthrottled until `sustain_until`.
struct InputRateTracker {
    std::deque<Instant> timestamps;
    Duration span = std::chrono::milliseconds(100);
    Instant sustain_until;
    Duration sustain_duration = std::chrono::seconds(1);
    std::uint32_t threshold = 60;

    explicit InputRateTracker(Instant now) : sustain_until(now) {}

    // An input that made the window dirty arrived at `now`.
    void record_input(Instant now);
    bool is_sustained(Instant now) const { return now < sustain_until; }
};

}  // namespace vorn
