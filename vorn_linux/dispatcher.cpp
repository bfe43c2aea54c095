// The Linux dispatcher's worker pools, main queue and timers.

#include "vorn_linux/dispatcher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fmt/format.h>

#include "runtime/profiler.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn_linux/event_loop.h"
#include "vorn_linux/timer_queue.h"

namespace vorn_linux {

using vorn::Duration;
using vorn::Instant;
using vorn::Priority;
using vorn::Runnable;

namespace {

void run_with_timing(Runnable runnable)
{
    runtime::profiler::thread_timings();
    std::move(runnable).run();
    runtime::profiler::save_task_timing();
}

// Worker threads sharing one first-in first-out queue.
class WorkerPool {
public:
    WorkerPool(std::string_view name, std::size_t threads, int niceness)
        : name_(name), threads_(threads), niceness_(niceness)
    {
    }

    // Starts the threads; each holds `keepalive`, so the last owner of the dispatcher may be one of
    // them (a task dropping the last executor), and the pools outlive that thread's last step.
    void start(std::shared_ptr<void> keepalive)
    {
        for (std::size_t i = 0; i < threads_; ++i) {
            workers_.emplace_back([this, keepalive, name = fmt::format("vorn-{}-{}", name_, i)] {
                pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
                if (niceness_ != 0) {
                    // Only lowering a thread's priority needs no privilege; a refusal changes nothing
                    // but the order in which the kernel picks threads.
                    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness_);
                }
                work();
            });
        }
    }

    ~WorkerPool() { stop(); }

    // The runnables that never ran.
    std::deque<Runnable> take_all()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    }

    void push(Runnable runnable)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(runnable));
        }
        ready_.notify_one();
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& worker : workers_) {
            if (worker.get_id() == std::this_thread::get_id()) {
                worker.detach();
            } else if (worker.joinable()) {
                worker.join();
            }
        }
    }

private:
    void work()
    {
        for (;;) {
            std::optional<Runnable> next;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) {
                    return;
                }
                next.emplace(std::move(queue_.front()));
                queue_.pop_front();
            }
            run_with_timing(std::move(*next));
        }
    }

    std::string name_;
    std::size_t threads_;
    int niceness_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Runnable> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

std::size_t hardware_threads() { return std::max<std::size_t>(2, std::thread::hardware_concurrency()); }

}  // namespace

struct LinuxDispatcher::State {
    WorkerPool high{"high", 2, 0};
    WorkerPool medium{"default", hardware_threads(), 0};
    WorkerPool low{"low", std::max<std::size_t>(1, hardware_threads() / 4), 10};

    TimerQueue timers{[this](Runnable runnable) { high.push(std::move(runnable)); }, run_with_timing};

    std::mutex main_mutex;
    std::deque<Runnable> main_queue;
    int main_fd = -1;

    ~State()
    {
        if (main_fd >= 0) {
            close(main_fd);
        }
    }
};

LinuxDispatcher::LinuxDispatcher() : state_(std::make_shared<State>()), main_thread_(std::this_thread::get_id())
{
    state_->main_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (state_->main_fd < 0) {
        util::fatal(fmt::format("failed to create the main queue's eventfd: {}", std::strerror(errno)));
    }
    state_->high.start(state_);
    state_->medium.start(state_);
    state_->low.start(state_);
    state_->timers.start(state_);
}

LinuxDispatcher::~LinuxDispatcher()
{
    state_->timers.stop();
    state_->high.stop();
    state_->medium.stop();
    state_->low.stop();
    // Dropping a runnable closes its task, which may hand further runnables back to the queues;
    // keep draining until nothing comes back.
    for (;;) {
        auto timers = state_->timers.take_all();
        std::deque<Runnable> main;
        {
            std::lock_guard lock(state_->main_mutex);
            main.swap(state_->main_queue);
        }
        auto high = state_->high.take_all();
        auto medium = state_->medium.take_all();
        auto low = state_->low.take_all();
        if (timers.empty() && main.empty() && high.empty() && medium.empty() && low.empty()) {
            break;
        }
        runtime::release_main_queue(std::move(main), is_main_thread());
    }
}

void LinuxDispatcher::dispatch(Runnable runnable, Priority priority)
{
    switch (priority) {
    case Priority::RealtimeAudio: runtime::realtime_dispatch_refused();
    case Priority::High: state_->high.push(std::move(runnable)); return;
    case Priority::Medium: state_->medium.push(std::move(runnable)); return;
    case Priority::Low: state_->low.push(std::move(runnable)); return;
    }
}

void LinuxDispatcher::dispatch_on_main_thread(Runnable runnable, Priority)
{
    bool first;
    {
        std::lock_guard lock(state_->main_mutex);
        first = state_->main_queue.empty();
        state_->main_queue.push_back(std::move(runnable));
    }
    // A runnable joining others that wait runs in their batch: the one that found the queue empty
    // makes the eventfd readable, and `run_main_queue` reads it before it takes the queue, so
    // nothing joins after the read without being taken. Most of a frame's posts join others.
    if (first) {
        std::uint64_t const one = 1;
        // The counter cannot overflow in practice; a full counter would only mean the loop is already woken.
        [[maybe_unused]] auto written = write(state_->main_fd, &one, sizeof one);
    }
}

void LinuxDispatcher::dispatch_after(Duration delay, Runnable runnable)
{
    state_->timers.add(now() + std::max(delay, Duration::zero()), std::move(runnable), TimerQueue::Kind::Plain);
}

void LinuxDispatcher::signal_after(Duration delay, Runnable runnable)
{
    state_->timers.add(now() + std::max(delay, Duration::zero()), std::move(runnable),
                       is_main_thread() ? TimerQueue::Kind::MainSignal : TimerQueue::Kind::Signal);
}

void LinuxDispatcher::spawn_realtime(std::move_only_function<void()> work)
{
    auto* owned = new std::move_only_function<void()>(std::move(work));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 2 * 1024 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int const created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            std::unique_ptr<std::move_only_function<void()>> work(static_cast<std::move_only_function<void()>*>(argument));
            pthread_setname_np(pthread_self(), "vorn-realtime");
            sched_param parameters{};
            parameters.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
            if (int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters); error != 0) {
                util::log::error("vorn::dispatcher", "failed to set thread real-time scheduling: {}",
                                 std::strerror(error));
            }
            (*work)();
            return nullptr;
        },
        owned);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete owned;
        util::fatal("failed to spawn thread");
    }
}

Instant LinuxDispatcher::now() { return Instant(std::chrono::steady_clock::now().time_since_epoch()); }

int LinuxDispatcher::main_queue_fd() const { return state_->main_fd; }

std::size_t LinuxDispatcher::run_main_queue()
{
    if (!is_main_thread()) {
        util::fatal("the main queue was run off the main thread");
    }
    std::uint64_t count = 0;
    [[maybe_unused]] auto read_bytes = read(state_->main_fd, &count, sizeof count);
    std::deque<Runnable> batch;
    {
        std::lock_guard lock(state_->main_mutex);
        batch.swap(state_->main_queue);
    }
    std::size_t const ran = batch.size();
    while (!batch.empty()) {
        Runnable next = std::move(batch.front());
        batch.pop_front();
        run_with_timing(std::move(next));
    }
    return ran;
}

void LinuxDispatcher::fire_main_timers_in(EventLoop& loop)
{
    // The loop's hooks read the timerfd and fire what is due. A fired signal hands its waiter to
    // the main queue, whose eventfd became readable after this wait ended: running the queue here
    // resumes the waiter in the same turn, rather than in one more turn of its own.
    loop.add(state_->timers.main_fd(), [this] {
        // A signal that woke no waiter here left the queue empty: no read of its eventfd then.
        bool waiting;
        {
            std::lock_guard lock(state_->main_mutex);
            waiting = !state_->main_queue.empty();
        }
        if (waiting) {
            run_main_queue();
        }
    });
    loop.set_around_wait([state = state_] { state->timers.loop_waits(); }, [state = state_] { state->timers.loop_woke(); });
}

}  // namespace vorn_linux
