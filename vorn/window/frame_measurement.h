#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vorn {

// Whether each drawn frame writes its duration to standard error: ARDO_MEASUREMENTS set to
// exactly "true" or "1". Read once per process.
bool frame_measurement_enabled();
// The rule, for a value of the variable (none when it is not set).
bool measurement_requested(std::optional<std::string_view> value);
// Writes "frame duration: <elapsed>" on its own line to standard error.
void report_frame_duration(std::chrono::nanoseconds elapsed);

// Runs `draw`, timed and reported when measurement is on.
template <typename F>
decltype(auto) measure_frame(F&& draw)
{
    if (!frame_measurement_enabled()) {
        return draw();
    }
    auto const start = std::chrono::steady_clock::now();
    struct Report {
        std::chrono::steady_clock::time_point start;
        ~Report() { report_frame_duration(std::chrono::steady_clock::now() - start); }
    } report{start};
    return draw();
}

}  // namespace vorn
