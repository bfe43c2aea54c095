#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "vorn/base/runtime.h"

namespace vorn_linux {

// The dispatcher's timers, kept by due instant and fired by one of two threads: a timer for a
// waiter on the main thread is fired by the main loop itself (a timerfd armed to the earliest one,
// beside the main queue's eventfd) when it wakes from its wait or ends a turn, so an idle main thread
// is the only one it wakes; every other timer is fired on time by the timer thread, which also
// takes over a main-thread one still unfired `loop_grace` after its due instant (the loop busy with
// a long turn, or parked in `block()`). Each thread sleeps on a timerfd that is re-armed only when
// the earliest instant it must wake for changes, so a turn of the loop costs no timer call; a
// timer whose waiter has gone (`Runnable::wanted`) is let go, unfired, once it reaches the front.
class TimerQueue {
public:
    enum class Kind : std::uint8_t {
        // Handed to `hand_off` when due (a worker runs it).
        Plain,
        // Only signals its waiter: run by whichever thread fires it.
        Signal,
        // A signal to a waiter on the main thread: the main loop fires it while it waits.
        MainSignal,
    };

    // `hand_off` takes a due plain timer (to a worker); `run` runs a due signal where it fired.
    TimerQueue(std::move_only_function<void(vorn::Runnable)> hand_off, std::function<void(vorn::Runnable)> run);
    ~TimerQueue();
    TimerQueue(TimerQueue const&) = delete;
    TimerQueue& operator=(TimerQueue const&) = delete;

    // Starts the timer thread; it holds `keepalive` (see `WorkerPool::start`).
    void start(std::shared_ptr<void> keepalive);
    // Stops and joins the timer thread (detaches it when called on it).
    void stop();
    // The timers that never fired.
    std::vector<vorn::Runnable> take_all();

    void add(vorn::Instant due, vorn::Runnable runnable, Kind kind);

    // The main loop's side, on the main thread: readable when a main-thread timer is due.
    int main_fd() const { return main_fd_; }
    // Just before and just after the loop's wait. While it waits the main loop fires its own
    // timers; once awake it fires those already due, and the timer thread covers the rest.
    void loop_waits();
    void loop_woke();

    // How late a main-thread timer may fall before the timer thread fires it in the loop's stead:
    // longer than most turns, so a timer that falls due during one is still the loop's to fire.
    static constexpr vorn::Duration loop_grace = std::chrono::milliseconds(3);

private:
    using Key = std::pair<vorn::Instant, std::uint64_t>;
    struct Timer {
        vorn::Runnable runnable;
        Kind kind;
    };

    void run_thread();
    // Under the lock: takes the timers at each front that nobody waits for any more out into
    // `gone`, to be let go after the lock, so that no thread wakes for them.
    void prune(std::vector<vorn::Runnable>& gone);
    // Under the lock: points each timerfd at the earliest instant its thread must wake for. The
    // timer thread, woken for a main-thread timer the waiting loop has yet to fire (the loop slow
    // to be scheduled), leaves the main thread's timers to the loop, whose timerfd has expired:
    // the loop points the thread's timerfd at them again once it wakes.
    void arm_thread_fd(bool leave_main_to_loop = false);
    void arm_main_fd();

    std::move_only_function<void(vorn::Runnable)> hand_off_;
    std::function<void(vorn::Runnable)> run_;
    int thread_fd_ = -1;
    int main_fd_ = -1;

    std::mutex mutex_;
    // Keyed by (due, sequence) so timers of one instant fire in the order they were set; the main
    // loop's timers apart, so each thread finds its earliest at the front.
    std::map<Key, Timer> timers_;
    std::map<Key, Timer> main_timers_;
    std::uint64_t next_sequence_ = 0;
    bool loop_waiting_ = false;
    // `loop_grace` once the loop fires the main thread's timers; until then the timer thread fires
    // them on time.
    vorn::Duration main_grace_ = vorn::Duration::zero();
    bool stopping_ = false;
    std::optional<vorn::Instant> thread_armed_;
    std::optional<vorn::Instant> main_armed_;
    std::thread thread_;
};

}  // namespace vorn_linux
