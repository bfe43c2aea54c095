#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <deque>
#include <optional>
#include <utility>

#include "runtime/instant.h"
#include "runtime/runnable.h"

namespace runtime {

// The priority of background work. Every plain background spawn is `Medium`; `RealtimeAudio` work
// never goes through `dispatch`, only through `spawn_realtime`.
enum class Priority : std::uint8_t { RealtimeAudio = 0, High = 1, Medium = 2, Low = 3 };

// Parks one thread until another unparks it. An unpark that comes first is kept as a token, so the
// next park returns at once.
class Parker {
public:
    void unpark()
    {
        {
            std::lock_guard lock(mutex_);
            token_ = true;
        }
        condition_.notify_one();
    }

    // Takes the token if it is there.
    bool try_take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(token_, false);
    }

    // Waits for the token until `deadline` on the steady clock; answers whether it came.
    bool park_until(std::optional<Instant> deadline)
    {
        std::unique_lock lock(mutex_);
        if (deadline) {
            condition_.wait_until(lock, *deadline, [this] { return token_; });
        } else {
            condition_.wait(lock, [this] { return token_; });
        }
        return std::exchange(token_, false);
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool token_ = false;
};

// Where runnables run: shared queues by priority, the main thread's queue, timers and real-time
// threads. The Linux platform runs thread pools and a timer thread; the test dispatcher runs
// everything on the test's thread in a seeded order with a clock moved by hand.
class PlatformDispatcher {
public:
    virtual ~PlatformDispatcher() = default;

    virtual bool is_main_thread() = 0;
    // Queues a runnable on the shared queue of `priority`; `RealtimeAudio` stops the program with
    // "RealtimeAudio priority should use spawn_realtime, not dispatch".
    virtual void dispatch(Runnable runnable, Priority priority) = 0;
    // Appends a runnable to the main thread's queue (first in, first out); the priority is ignored.
    virtual void dispatch_on_main_thread(Runnable runnable, Priority priority = Priority::Medium) = 0;
    // Queues a runnable on the high-priority queue once `delay` has passed.
    virtual void dispatch_after(Duration delay, Runnable runnable) = 0;
    // Like `dispatch_after`, for a runnable that only signals a waiter (a lock and a wake): it may
    // run on whatever thread fires the timers (the main thread's own loop, for a waiter there),
    // sparing the hop through a worker before the waiter's own thread wakes. Timers of both kinds
    // keep one order.
    virtual void signal_after(Duration delay, Runnable runnable) { dispatch_after(delay, std::move(runnable)); }
    // Runs `work` on a new real-time thread.
    virtual void spawn_realtime(std::move_only_function<void()> work) = 0;
    // The monotonic instant.
    virtual Instant now() = 0;
    // Raises the timer resolution; the returned callback restores it.
    virtual std::optional<std::move_only_function<void()>> increase_timer_resolution() { return std::nullopt; }
    // Parks the calling thread until `parker` is unparked or `deadline` passes; answers whether it
    // was unparked. The test dispatcher runs background work and moves its clock meanwhile.
    virtual bool park(Parker& parker, std::optional<Instant> deadline) { return parker.park_until(deadline); }
};

// Lets go of the main thread's queue as a dispatcher ends. The last holder of a dispatcher can be a
// worker (a reply that woke a main-thread task just as the application ended): a main-thread task's
// frame may only be destroyed on its own thread, so there its runnables are abandoned, not dropped.
void release_main_queue(std::deque<Runnable> queue, bool on_main_thread);

// The stop for realtime work given to `dispatch`.
[[noreturn]] void realtime_dispatch_refused();

}  // namespace runtime
