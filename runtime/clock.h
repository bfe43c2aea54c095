#pragma once

#include <functional>
#include <memory>

#include "runtime/instant.h"

// The clock of a connection task: where its jobs run and how it tells time. Jobs run one at a time,
// in the order posted, with timers on the monotonic clock. A task takes the clock as a parameter so
// that tests drive every timing rule (silence, back-off, time limits) on a clock they move by hand.
namespace runtime {

class PlatformDispatcher;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Runs `job` after every job posted before it; never two jobs at once. Callable from any thread.
    virtual void post(std::move_only_function<void()> job) = 0;
    // The same, once `now()` has reached `when`. It cannot be taken back, so `job` must tolerate
    // coming late or for nothing.
    virtual void post_at(Instant when, std::move_only_function<void()> job) = 0;
};

// The clock and timers of a dispatcher (the platform's, or the test dispatcher's); jobs run on its
// high-priority background queue.
std::shared_ptr<Clock> dispatcher_clock(std::shared_ptr<PlatformDispatcher> dispatcher);

}  // namespace runtime
