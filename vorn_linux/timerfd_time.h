#pragma once

#include <chrono>
#include <ctime>

namespace vorn_linux {

// A timerfd's setting from nanoseconds on the monotonic clock (the steady clock's).
inline timespec timespec_of(std::chrono::nanoseconds ns)
{
    return {static_cast<time_t>(ns.count() / 1'000'000'000), static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace vorn_linux
