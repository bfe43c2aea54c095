/*
 * Gives the connection task its time and its wake-ups from a platform dispatcher, which the clock
 * keeps alive by sharing its ownership.
 */
#include "realtime/clock.h"

#include <algorithm>

#include "vorn/platform/dispatcher.h"

namespace realtime {

namespace {

class DispatcherClock final : public Clock {
public:
    explicit DispatcherClock(std::shared_ptr<vorn::PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

    Instant now() override { return dispatcher_->now(); }

    void wake_at(Instant at, std::move_only_function<void()> wake) override
    {
        // The dispatcher takes a delay, not an instant. An `at` 5 ms in the past would give -5 ms;
        // it is raised to zero.
        auto const now = dispatcher_->now();
        dispatcher_->dispatch_after(std::max(Duration::zero(), at - now), vorn::Runnable::from_fn(std::move(wake), now));
    }

private:
    std::shared_ptr<vorn::PlatformDispatcher> dispatcher_;
};

}  // namespace

std::shared_ptr<Clock> dispatcher_clock(std::shared_ptr<vorn::PlatformDispatcher> dispatcher)
{
    return std::make_shared<DispatcherClock>(std::move(dispatcher));
}

}  // namespace realtime
