// Recording a window's recent input rate.

#include "vorn/window/input_rate_tracker.h"

namespace vorn {

void InputRateTracker::record_input(Instant now)
{
    timestamps.push_back(now);
    while (!timestamps.empty() && now - timestamps.front() > span) {
        timestamps.pop_front();
    }
    auto const span_ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    // With the defaults, 60 a second over 100 ms needs 60 * 100 / 1000 = 6 timestamps, the new one
    // included; an input exactly `span` old still counts.
    auto const needed = static_cast<std::size_t>(threshold * span_ms / 1000);
    if (timestamps.size() >= needed) {
        sustain_until = now + sustain_duration;
    }
}

}  // namespace vorn
