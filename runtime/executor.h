#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

#include "runtime/channel.h"
#include "runtime/dispatcher.h"
#include "runtime/instant.h"
#include "runtime/task.h"

namespace runtime {

class TestDispatcher;

// The clock of the executors: wall-clock time in UTC, and the dispatcher's monotonic instant.
class PlatformClock {
public:
    explicit PlatformClock(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

    std::chrono::system_clock::time_point utc_now() const { return std::chrono::system_clock::now(); }
    Instant now() const { return dispatcher_->now(); }

private:
    std::shared_ptr<PlatformDispatcher> dispatcher_;
};

// The executor of one dedicated thread: tasks spawned on it run on that thread only.
class LocalExecutor {
public:
    LocalExecutor(detail::TaskCore::Schedule schedule, std::shared_ptr<PlatformClock> clock)
        : schedule_(std::move(schedule)), clock_(std::move(clock))
    {
    }

    template <typename T>
    Task<T> spawn(Task<T> task, std::source_location location = std::source_location::current()) const
    {
        return detail::spawn_into(std::move(task), schedule_, location, clock_->now(), true);
    }

private:
    detail::TaskCore::Schedule schedule_;
    std::shared_ptr<PlatformClock> clock_;
};

namespace detail {

// Starts a detached thread named after `owner` with a run queue of its own, calls `start` there
// with the thread's executor, then runs the queue until no task can schedule onto it any more.
void start_dedicated_thread(std::uint16_t owner, std::shared_ptr<PlatformClock> clock,
                            std::move_only_function<void(LocalExecutor const&)> start);

template <typename T>
Task<T> await_handover(OneshotReceiver<Task<T>> handover)
{
    auto task = co_await handover;
    co_return co_await std::move(*task);
}

}  // namespace detail

// A timer: awaiting it completes once its duration has passed. Dropping it lets the timer fire
// into nothing.
using Timer = OneshotReceiver<detail::Unit>;

// The adapter of the executors over the platform dispatcher.
class PlatformScheduler {
public:
    explicit PlatformScheduler(std::shared_ptr<PlatformDispatcher> dispatcher);

    // Drives `futures` on the calling thread, together, each when it is woken, until all are done
    // (true) or `limit` passed first (false; the unfinished ones are dropped). A limit of zero
    // runs each future once. Main-thread tasks do not run meanwhile.
    bool block(std::optional<std::uint16_t> owner, std::vector<Task<void>> futures, std::optional<Duration> limit);

    void schedule_local(Runnable runnable);
    void schedule_background_with_priority(Runnable runnable, Priority priority);
    void schedule_background(Runnable runnable);
    void spawn_realtime(std::move_only_function<void()> work);
    Timer timer(Duration duration, std::source_location location = std::source_location::current());
    std::shared_ptr<PlatformClock> clock() const { return clock_; }
    // Owner numbers tell apart the owners of one scheduler; they wrap from 65535 to 0.
    std::uint16_t next_owner() { return next_owner_.fetch_add(1, std::memory_order_relaxed); }

    std::shared_ptr<PlatformDispatcher> const& dispatcher() const { return dispatcher_; }

    // Runs the task that `make(executor)` returns on a new thread of its own, where `executor`
    // spawns onto that thread. Dropping the returned task cancels the work; the thread ends once
    // nothing can schedule onto it.
    template <typename F>
    auto spawn_dedicated(F make, std::source_location location = std::source_location::current())
        -> Task<TaskOutput<F, LocalExecutor const&>>
    {
        using T = TaskOutput<F, LocalExecutor const&>;
        auto [sender, receiver] = oneshot<Task<T>>();
        detail::start_dedicated_thread(
            next_owner(), clock_,
            [make = std::move(make), sender = std::move(sender), location](LocalExecutor const& local) mutable {
                sender.send(local.spawn(detail::owning(std::move(make), local), location));
            });
        return detail::await_handover(std::move(receiver));
    }

    // This scheduler is never the test scheduler; tests reach theirs through the test dispatcher.
    TestDispatcher* as_test() const { return nullptr; }

private:
    std::shared_ptr<PlatformDispatcher> dispatcher_;
    std::shared_ptr<PlatformClock> clock_;
    std::atomic<std::uint16_t> next_owner_{0};
};

template <typename F>
concept TaskMaker = requires(F& f) {
    typename std::invoke_result_t<F&>::Output;
    requires std::same_as<std::invoke_result_t<F&>, Task<typename std::invoke_result_t<F&>::Output>>;
};

// Runs tasks on the main thread. A spawned task first runs on a later turn of the main loop, never
// inside the call that spawns it, and always on the main thread.
class ForegroundExecutor {
public:
    explicit ForegroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher);

    template <typename T>
    Task<T> spawn(Task<T> task, std::source_location location = std::source_location::current()) const
    {
        return detail::spawn_into(std::move(task), schedule_, location, dispatcher_->now(), true);
    }

    // Spawns the task that `make()` returns; `make` (with its captures) lives as long as the task.
    template <TaskMaker F>
    auto spawn(F make, std::source_location location = std::source_location::current()) const
    {
        return spawn(detail::owning(std::move(make)), location);
    }

    std::shared_ptr<PlatformScheduler> const& scheduler() const { return scheduler_; }
    std::uint16_t owner() const { return owner_; }
    std::shared_ptr<PlatformDispatcher> const& dispatcher() const { return dispatcher_; }

private:
    std::shared_ptr<PlatformScheduler> scheduler_;
    std::uint16_t owner_;
    std::shared_ptr<PlatformDispatcher> dispatcher_;
    detail::TaskCore::Schedule schedule_;
};

// Runs tasks on the shared background queues, and gives timers and the monotonic clock.
class BackgroundExecutor {
public:
    explicit BackgroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher);

    template <typename T>
    Task<T> spawn_with_priority(Priority priority, Task<T> task,
                                std::source_location location = std::source_location::current()) const
    {
        return detail::spawn_into(std::move(task), schedule_for(priority), location, dispatcher_->now(), false);
    }
    template <TaskMaker F>
    auto spawn_with_priority(Priority priority, F make,
                             std::source_location location = std::source_location::current()) const
    {
        return spawn_with_priority(priority, detail::owning(std::move(make)), location);
    }

    template <typename T>
    Task<T> spawn(Task<T> task, std::source_location location = std::source_location::current()) const
    {
        return spawn_with_priority(Priority::Medium, std::move(task), location);
    }
    template <TaskMaker F>
    auto spawn(F make, std::source_location location = std::source_location::current()) const
    {
        return spawn_with_priority(Priority::Medium, detail::owning(std::move(make)), location);
    }

    // A task that completes after `duration`; a zero duration gives a finished task and schedules
    // nothing. Dropping the task cancels the wait.
    Task<void> timer(Duration duration, std::source_location location = std::source_location::current()) const;

    Instant now() const { return scheduler_->clock()->now(); }

    std::shared_ptr<PlatformScheduler> const& scheduler() const { return scheduler_; }
    std::shared_ptr<PlatformDispatcher> const& dispatcher() const { return dispatcher_; }

private:
    detail::TaskCore::Schedule const& schedule_for(Priority priority) const
    {
        return schedules_[static_cast<std::size_t>(priority)];
    }

    std::shared_ptr<PlatformScheduler> scheduler_;
    std::array<detail::TaskCore::Schedule, 4> schedules_;
    std::shared_ptr<PlatformDispatcher> dispatcher_;
};

}  // namespace runtime
