// Writing each frame's duration when measurement is asked for.

#include "vorn/window/frame_measurement.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace vorn {

bool measurement_requested(std::optional<std::string_view> value)
{
    // An empty optional equals neither string, so an unset variable means off, as do "TRUE" and
    // "yes".
    return value == "true" || value == "1";
}

bool frame_measurement_enabled()
{
    static bool const enabled = [] {
        char const* value = std::getenv("ARDO_MEASUREMENTS");
        return measurement_requested(value ? std::optional<std::string_view>(value) : std::nullopt);
    }();
    return enabled;
}

void report_frame_duration(std::chrono::nanoseconds elapsed)
{
    double const milliseconds = static_cast<double>(elapsed.count()) / 1e6;
    // Six significant digits, not six decimals: 16,667,000 ns becomes 16.667 and prints as "frame
    // duration: 16.667ms".
    fmt::print(stderr, "frame duration: {:.6}ms\n", milliseconds);
}

}  // namespace vorn
