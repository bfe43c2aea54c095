// The dispatcher's timers and the two threads that fire them.

#include "vorn_linux/timer_queue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <pthread.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <fmt/format.h>

#include "util/fatal.h"
#include "vorn_linux/timerfd_time.h"

namespace vorn_linux {

using vorn::Instant;
using vorn::Runnable;

namespace {

int timer_fd(int flags)
{
    int const fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | flags);
    if (fd < 0) {
        util::fatal(fmt::format("failed to create a timerfd for the dispatcher's timers: {}", std::strerror(errno)));
    }
    return fd;
}

// Points `fd` at `due` on the monotonic clock (the steady clock's), or disarms it; `armed` remembers
// the setting so an unchanged one costs no call.
void arm(int fd, std::optional<Instant>& armed, std::optional<Instant> due)
{
    if (armed == due) {
        return;
    }
    itimerspec setting{};
    if (due) {
        // A zero setting would disarm the timer: a due instant at the clock's origin is long past,
        // so the least instant after it fires as soon.
        setting.it_value = timespec_of(std::max(std::chrono::nanoseconds(1), std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                                  due->time_since_epoch())));
    }
    if (timerfd_settime(fd, TFD_TIMER_ABSTIME, &setting, nullptr) != 0) {
        util::fatal(fmt::format("failed to arm the dispatcher's timerfd: {}", std::strerror(errno)));
    }
    armed = due;
}

}  // namespace

TimerQueue::TimerQueue(std::move_only_function<void(Runnable)> hand_off, std::function<void(Runnable)> run)
    : hand_off_(std::move(hand_off)),
      run_(std::move(run)),
      // The timer thread blocks reading its timerfd; the main loop polls its own.
      thread_fd_(timer_fd(0)),
      main_fd_(timer_fd(TFD_NONBLOCK))
{
}

TimerQueue::~TimerQueue()
{
    close(thread_fd_);
    close(main_fd_);
}

void TimerQueue::start(std::shared_ptr<void> keepalive)
{
    thread_ = std::thread([this, keepalive = std::move(keepalive)] { run_thread(); });
}

void TimerQueue::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes the thread at once: an instant long past.
        arm(thread_fd_, thread_armed_, Instant{});
    }
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<Runnable> TimerQueue::take_all()
{
    std::lock_guard lock(mutex_);
    std::vector<Runnable> left;
    for (auto* timers : {&timers_, &main_timers_}) {
        for (auto& [key, timer] : *timers) {
            left.push_back(std::move(timer.runnable));
        }
        timers->clear();
    }
    return left;
}

void TimerQueue::add(Instant due, Runnable runnable, Kind kind)
{
    std::vector<Runnable> gone;
    std::lock_guard lock(mutex_);
    prune(gone);
    Key const key{due, next_sequence_++};
    if (kind == Kind::MainSignal) {
        main_timers_.emplace(key, Timer{std::move(runnable), kind});
        arm_main_fd();
    } else {
        timers_.emplace(key, Timer{std::move(runnable), kind});
    }
    arm_thread_fd();
}

void TimerQueue::loop_waits()
{
    // The thread's timerfd stays armed `loop_grace` after the loop's earliest, which the waiting
    // loop fires first: the timerfds change here only when a timer let go since the last turn (a
    // debounce restarted) was at a front, which then wakes no one.
    std::vector<Runnable> gone;
    std::lock_guard lock(mutex_);
    loop_waiting_ = true;
    main_grace_ = loop_grace;
    prune(gone);
    arm_main_fd();
    arm_thread_fd();
}

void TimerQueue::prune(std::vector<Runnable>& gone)
{
    for (auto* timers : {&timers_, &main_timers_}) {
        while (!timers->empty() && !timers->begin()->second.runnable.wanted()) {
            gone.push_back(std::move(timers->extract(timers->begin()).mapped().runnable));
        }
    }
}

void TimerQueue::loop_woke()
{
    std::vector<Runnable> due;
    {
        std::lock_guard lock(mutex_);
        loop_waiting_ = false;
        Instant const at = std::chrono::steady_clock::now();
        // An expired timerfd stays readable until read, even when the timer thread fired what it
        // was set for; once read it is disarmed. One set for later has not expired, and a read of
        // it would only cost every turn a system call.
        std::uint64_t expirations = 0;
        if (main_armed_ && *main_armed_ <= at && read(main_fd_, &expirations, sizeof expirations) == sizeof expirations) {
            main_armed_.reset();
        }
        while (!main_timers_.empty() && main_timers_.begin()->first.first <= at) {
            due.push_back(std::move(main_timers_.extract(main_timers_.begin()).mapped().runnable));
        }
        arm_main_fd();
        arm_thread_fd();
    }
    for (auto& runnable : due) {
        run_(std::move(runnable));
    }
}

void TimerQueue::arm_thread_fd(bool leave_main_to_loop)
{
    if (stopping_) {
        // Left as `stop` set it, to wake the thread.
        return;
    }
    std::optional<Instant> earliest;
    if (!timers_.empty()) {
        earliest = timers_.begin()->first.first;
    }
    if (!main_timers_.empty() && !leave_main_to_loop) {
        Instant const taken_over = main_timers_.begin()->first.first + main_grace_;
        earliest = earliest ? std::min(*earliest, taken_over) : taken_over;
    }
    arm(thread_fd_, thread_armed_, earliest);
}

void TimerQueue::arm_main_fd()
{
    arm(main_fd_, main_armed_,
        main_timers_.empty() ? std::nullopt : std::optional<Instant>(main_timers_.begin()->first.first));
}

void TimerQueue::run_thread()
{
    pthread_setname_np(pthread_self(), "vorn-timers");
    for (;;) {
        std::uint64_t expirations = 0;
        if (read(thread_fd_, &expirations, sizeof expirations) < 0 && errno != EINTR) {
            util::fatal(fmt::format("the dispatcher's timer thread failed to wait: {}", std::strerror(errno)));
        }
        std::unique_lock lock(mutex_);
        // The setting has expired (or was changed since, and is set again below).
        thread_armed_.reset();
        for (;;) {
            if (stopping_) {
                return;
            }
            // The earlier of the two fronts that are due, the main loop's only once the loop has
            // let it pass by `loop_grace` outside its wait.
            Instant const at = std::chrono::steady_clock::now();
            std::map<Key, Timer>* from = nullptr;
            if (!timers_.empty() && timers_.begin()->first.first <= at) {
                from = &timers_;
            }
            if (!loop_waiting_ && !main_timers_.empty() && main_timers_.begin()->first.first + main_grace_ <= at &&
                (!from || main_timers_.begin()->first < timers_.begin()->first)) {
                from = &main_timers_;
            }
            if (!from) {
                break;
            }
            auto node = from->extract(from->begin());
            lock.unlock();
            if (node.mapped().kind == Kind::Plain) {
                hand_off_(std::move(node.mapped().runnable));
            } else {
                run_(std::move(node.mapped().runnable));
            }
            lock.lock();
        }
        std::vector<Runnable> gone;
        prune(gone);
        bool const overdue_for_loop = loop_waiting_ && !main_timers_.empty() &&
                                      main_timers_.begin()->first.first + main_grace_ <= std::chrono::steady_clock::now();
        arm_thread_fd(overdue_for_loop);
        lock.unlock();
    }
}

}  // namespace vorn_linux
