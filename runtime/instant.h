#pragma once

#include <chrono>

namespace runtime {

// Time on the dispatcher's monotonic clock. The test dispatcher moves it by hand.
using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::time_point<std::chrono::steady_clock, Duration>;

}  // namespace runtime
