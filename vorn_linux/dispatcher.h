#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "vorn/base/runtime.h"

namespace vorn_linux {

class EventLoop;

// The dispatcher of the Linux platform: three pools of worker threads (high, default and low
// priority), a timer thread that hands due runnables to the high-priority pool (a timer's signal to
// its waiter it runs itself), and the main thread's queue, which the event loop drains when its
// eventfd becomes readable. A signal set on the main thread is taken to be for a waiter there (the
// executor's timer awaited by the task that set it) and is fired by the event loop itself while
// the loop waits or ends a turn, waking the main thread alone; the guess only chooses which thread
// fires it, and the timer thread still fires it a few milliseconds after its time when the loop
// has not (a long turn, a wait in `block()`).
// Real-time work gets a thread of its own that asks for SCHED_FIFO and runs anyway when that is
// refused.
class LinuxDispatcher final : public vorn::PlatformDispatcher {
public:
    // The calling thread becomes the main thread.
    LinuxDispatcher();
    ~LinuxDispatcher() override;
    LinuxDispatcher(LinuxDispatcher const&) = delete;
    LinuxDispatcher& operator=(LinuxDispatcher const&) = delete;

    bool is_main_thread() override { return std::this_thread::get_id() == main_thread_; }
    void dispatch(vorn::Runnable runnable, vorn::Priority priority) override;
    void dispatch_on_main_thread(vorn::Runnable runnable, vorn::Priority priority = vorn::Priority::Medium) override;
    void dispatch_after(vorn::Duration delay, vorn::Runnable runnable) override;
    void signal_after(vorn::Duration delay, vorn::Runnable runnable) override;
    void spawn_realtime(std::move_only_function<void()> work) override;
    vorn::Instant now() override;

    // Readable while main-thread runnables wait; the event loop polls it.
    int main_queue_fd() const;
    // Runs the main-thread runnables queued so far (on the main thread); answers how many ran.
    // Runnables they queue wait for the next turn of the loop.
    std::size_t run_main_queue();
    // Lets `loop` fire the main thread's timers (on the main thread, once); until then the timer
    // thread fires every timer.
    void fire_main_timers_in(EventLoop& loop);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread::id main_thread_;
};

}  // namespace vorn_linux
