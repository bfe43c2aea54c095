#pragma once

#include <functional>
#include <memory>

#include "vorn/app/instant.h"

namespace vorn {
class PlatformDispatcher;
}

// The monotonic clock of the connection task and of the link's time limit. Tests inject the test
// dispatcher's clock, which moves only when the test moves it.
namespace realtime {

using vorn::Duration;
using vorn::Instant;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() = 0;
    // Runs `wake` once `at` has come, on some thread; it cannot be taken back, so `wake` must
    // tolerate coming late or for nothing.
    virtual void wake_at(Instant at, std::move_only_function<void()> wake) = 0;
};

// The clock and timers of a dispatcher (the platform's, or the test dispatcher's).
std::shared_ptr<Clock> dispatcher_clock(std::shared_ptr<vorn::PlatformDispatcher> dispatcher);

}  // namespace realtime
