#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "api/runtime.h"

// Where the live connection task runs and how it tells time: one job at a time, in the order
// posted, with timers on a monotonic clock. The task takes it as a parameter so that tests drive
// every timing rule (silence, back-off, time-outs) on a clock they move by hand.
namespace collab::session {

using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Runs `job` after every job posted before it; never two jobs at once. Callable from any thread.
    virtual void post(std::move_only_function<void()> job) = 0;
    // The same, once `now()` has reached `when`.
    virtual void post_at(Instant when, std::move_only_function<void()> job) = 0;
};

// The clock of the I/O runtime: the steady clock, jobs on one strand of the runtime's workers.
std::shared_ptr<Clock> runtime_clock(api::IoRuntime runtime);

}  // namespace collab::session
