// The platform scheduler: blocking on a future, and scheduling on the main thread and in the
// background.

#include "runtime/executor.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <system_error>
#include <thread>

#include <pthread.h>

#include <fmt/format.h>

#include "util/fatal.h"

namespace runtime {

namespace {

// The run queue of `block`: the blocked futures wake into it, and the blocked thread drains it.
struct BlockQueue {
    std::mutex mutex;
    std::deque<Runnable> runnables;
    Parker parker;

    void push(Runnable runnable)
    {
        {
            std::lock_guard lock(mutex);
            runnables.push_back(std::move(runnable));
        }
        parker.unpark();
    }

    void drain()
    {
        for (;;) {
            std::optional<Runnable> next;
            {
                std::lock_guard lock(mutex);
                if (runnables.empty()) {
                    return;
                }
                next.emplace(std::move(runnables.front()));
                runnables.pop_front();
            }
            std::move(*next).run();
        }
    }
};

// Stops the awaiting task: it never resumes, and what awaits it stops as well.
struct StopHere {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        (void)detail::suspend_current(h);
        detail::current_task()->stop_running();
    }
    void await_resume() const noexcept {}
};

// A timer dropped unfired (the dispatcher ending) never completes its wait.
Task<void> wait_for(Timer timer)
{
    if (!co_await timer) {
        co_await StopHere{};
    }
}

// Runs a timer's wait wherever it is woken: the step only hands the wake on to the task awaiting
// the timer, so a worker between the timer and that task's own thread would be a wake-up for nothing.
detail::TaskCore::Schedule const& where_woken()
{
    static auto const* const schedule =
        new detail::TaskCore::Schedule(std::make_shared<std::function<void(Runnable)> const>(
            [](Runnable runnable) { std::move(runnable).run(); }));
    return *schedule;
}

// The run queue of a dedicated thread. Every schedule function that feeds it holds a `Sender`;
// when the last one goes, the thread's loop ends.
struct DedicatedQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Runnable> runnables;
    bool senders_gone = false;

    struct Sender {
        std::shared_ptr<DedicatedQueue> queue;
        ~Sender()
        {
            {
                std::lock_guard lock(queue->mutex);
                queue->senders_gone = true;
            }
            queue->ready.notify_one();
        }
    };

    void push(Runnable runnable)
    {
        {
            std::lock_guard lock(mutex);
            runnables.push_back(std::move(runnable));
        }
        ready.notify_one();
    }

    void run()
    {
        for (;;) {
            std::optional<Runnable> next;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return !runnables.empty() || senders_gone; });
                if (runnables.empty()) {
                    return;
                }
                next.emplace(std::move(runnables.front()));
                runnables.pop_front();
            }
            std::move(*next).run();
        }
    }
};

// A timer's signal to its waiter, wanted only while the waiter is there: a task dropped before its
// timer fires (a debounce restarted by each key) leaves the dispatcher nothing to wake up for.
class TimerSignal final : public detail::Schedulable {
public:
    TimerSignal(OneshotSender<detail::Unit> sender, std::source_location location, Instant now)
        : Schedulable(location, now), sender_(std::move(sender))
    {
    }

    void run() override { sender_.send(detail::Unit{}); }
    bool wanted() const override { return !sender_.receiver_gone(); }

private:
    OneshotSender<detail::Unit> sender_;
};

}  // namespace

PlatformScheduler::PlatformScheduler(std::shared_ptr<PlatformDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), clock_(std::make_shared<PlatformClock>(dispatcher_))
{
}

bool PlatformScheduler::block(std::optional<std::uint16_t>, std::vector<Task<void>> futures,
                              std::optional<Duration> limit)
{
    std::optional<Instant> deadline;
    if (limit) {
        Instant now = dispatcher_->now();
        if (*limit > Instant::max() - now) {
            util::fatal("overflow when adding duration to instant");
        }
        deadline = now + *limit;
    }

    auto queue = std::make_shared<BlockQueue>();
    auto into_queue = std::make_shared<std::function<void(Runnable)> const>(
        [queue](Runnable runnable) { queue->push(std::move(runnable)); });
    std::vector<Task<void>> driven;
    driven.reserve(futures.size());
    for (auto& future : futures) {
        driven.push_back(detail::spawn_into(std::move(future), into_queue, std::source_location::current(),
                                            dispatcher_->now(), true));
    }
    auto all_done = [&] {
        for (auto const& task : driven) {
            if (!task.is_ready()) {
                return false;
            }
        }
        return true;
    };

    queue->drain();
    while (!all_done()) {
        if (!deadline) {
            dispatcher_->park(queue->parker, std::nullopt);
        } else {
            auto restore = dispatcher_->increase_timer_resolution();
            bool unparked = dispatcher_->park(queue->parker, deadline);
            if (restore) {
                (*restore)();
            }
            if (!unparked && dispatcher_->now() >= *deadline) {
                return false;
            }
        }
        queue->drain();
    }
    return true;
}

void PlatformScheduler::schedule_local(Runnable runnable)
{
    dispatcher_->dispatch_on_main_thread(std::move(runnable), Priority::Medium);
}

void PlatformScheduler::schedule_background_with_priority(Runnable runnable, Priority priority)
{
    dispatcher_->dispatch(std::move(runnable), priority);
}

void PlatformScheduler::schedule_background(Runnable runnable)
{
    dispatcher_->dispatch(std::move(runnable), Priority::Medium);
}

void PlatformScheduler::spawn_realtime(std::move_only_function<void()> work)
{
    dispatcher_->spawn_realtime(std::move(work));
}

Timer PlatformScheduler::timer(Duration duration, std::source_location location)
{
    auto [sender, receiver] = oneshot<detail::Unit>();
    // No thread waits for the timer: the dispatcher fires the runnable, which sends the signal.
    dispatcher_->signal_after(duration, Runnable(std::make_shared<TimerSignal>(std::move(sender), location, dispatcher_->now())));
    return std::move(receiver);
}

namespace detail {

void start_dedicated_thread(std::uint16_t owner, std::shared_ptr<PlatformClock> clock,
                            std::move_only_function<void(LocalExecutor const&)> start)
{
    auto queue = std::make_shared<DedicatedQueue>();
    auto body = [owner, queue, clock = std::move(clock), start = std::move(start)]() mutable {
        // Linux keeps 15 bytes of a thread's name.
        pthread_setname_np(pthread_self(), fmt::format("dedicated {}", owner).c_str());
        {
            auto sender = std::make_shared<DedicatedQueue::Sender>(queue);
            LocalExecutor local(std::make_shared<std::function<void(Runnable)> const>(
                                    [sender = std::move(sender)](Runnable runnable) {
                                        sender->queue->push(std::move(runnable));
                                    }),
                                std::move(clock));
            start(local);
            start = nullptr;
        }
        queue->run();
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (std::system_error const&) {
        util::fatal("failed to spawn dedicated thread");
    }
}

}  // namespace detail

ForegroundExecutor::ForegroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher)
    : scheduler_(std::make_shared<PlatformScheduler>(dispatcher)),
      owner_(scheduler_->next_owner()),
      dispatcher_(std::move(dispatcher))
{
    schedule_ = std::make_shared<std::function<void(Runnable)> const>(
        [weak = std::weak_ptr<PlatformScheduler>(scheduler_)](Runnable runnable) {
            // A task whose scheduler is gone is cancelled silently: abandoning the runnable closes it.
            if (auto scheduler = weak.lock()) {
                scheduler->schedule_local(std::move(runnable));
            } else {
                std::move(runnable).abandon();
            }
        });
}

BackgroundExecutor::BackgroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher)
    : scheduler_(std::make_shared<PlatformScheduler>(dispatcher)), dispatcher_(std::move(dispatcher))
{
    for (Priority priority : {Priority::RealtimeAudio, Priority::High, Priority::Medium, Priority::Low}) {
        schedules_[static_cast<std::size_t>(priority)] = std::make_shared<std::function<void(Runnable)> const>(
            [weak = std::weak_ptr<PlatformScheduler>(scheduler_), priority](Runnable runnable) {
                if (auto scheduler = weak.lock()) {
                    scheduler->schedule_background_with_priority(std::move(runnable), priority);
                }
            });
    }
}

Task<void> BackgroundExecutor::timer(Duration duration, std::source_location location) const
{
    if (duration <= Duration::zero()) {
        return Task<void>::ready();
    }
    return detail::spawn_into(wait_for(scheduler_->timer(duration, location)), where_woken(), location,
                              dispatcher_->now(), false);
}

}  // namespace runtime
