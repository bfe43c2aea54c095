// The dispatcher's clock of a connection task: jobs drained one at a time and its timers.

#include "runtime/clock.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "runtime/dispatcher.h"

namespace runtime {

namespace {

// The jobs of one clock, run one at a time in order. One drain at a time takes them: a posted job
// schedules one unless one is under way or scheduled; a timer that falls due drains on its own
// runnable, so a due job runs without a second trip through the queues.
class Jobs {
public:
    // Queues `job`; answers whether the caller must drain (nobody else will).
    bool push(std::move_only_function<void()> job)
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        return !std::exchange(draining_, true);
    }

    void drain()
    {
        for (;;) {
            std::move_only_function<void()> job;
            {
                std::lock_guard lock(mutex_);
                if (jobs_.empty()) {
                    draining_ = false;
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::move_only_function<void()>> jobs_;
    bool draining_ = false;
};

class DispatcherClock final : public Clock {
public:
    explicit DispatcherClock(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

    Instant now() const override { return dispatcher_->now(); }

    void post(std::move_only_function<void()> job) override
    {
        if (jobs_->push(std::move(job))) {
            dispatcher_->dispatch(Runnable::from_fn([jobs = jobs_] { jobs->drain(); }, dispatcher_->now()),
                                  Priority::High);
        }
    }

    void post_at(Instant when, std::move_only_function<void()> job) override
    {
        auto const now = dispatcher_->now();
        // The timer holds the jobs, not the clock, so a timer left pending keeps no dispatcher alive.
        dispatcher_->dispatch_after(std::max(Duration::zero(), when - now),
                                    Runnable::from_fn(
                                        [jobs = jobs_, job = std::move(job)]() mutable {
                                            if (jobs->push(std::move(job))) {
                                                jobs->drain();
                                            }
                                        },
                                        now));
    }

private:
    std::shared_ptr<PlatformDispatcher> dispatcher_;
    std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

}  // namespace

std::shared_ptr<Clock> dispatcher_clock(std::shared_ptr<PlatformDispatcher> dispatcher)
{
    return std::make_shared<DispatcherClock>(std::move(dispatcher));
}

}  // namespace runtime
