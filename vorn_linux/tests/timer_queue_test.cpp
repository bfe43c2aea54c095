// The dispatcher's timers between the main loop's waits and the timer thread.

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <poll.h>

#include "vorn_linux/timer_queue.h"

using namespace std::chrono_literals;

namespace vorn_linux {
namespace {

using vorn::Instant;
using vorn::Runnable;

struct Timers {
    std::atomic<int> handed_off{0};
    TimerQueue queue{[this](Runnable r) {
                         ++handed_off;
                         std::move(r).run();
                     },
                     [](Runnable r) { std::move(r).run(); }};

    Timers() { queue.start(nullptr); }
    ~Timers() { queue.stop(); }

    static Instant in(std::chrono::milliseconds d) { return std::chrono::steady_clock::now() + d; }
    // One turn of the main loop that waits up to `wait` for its timerfd.
    void turn(std::chrono::milliseconds wait)
    {
        queue.loop_waits();
        pollfd fd{queue.main_fd(), POLLIN, 0};
        (void)poll(&fd, 1, int(wait.count()));
        queue.loop_woke();
    }
};

Runnable counting(std::atomic<int>& count)
{
    return Runnable::from_fn([&count] { ++count; }, std::chrono::steady_clock::now());
}

TEST(TimerQueue, TurnsOfTheLoopSetNoTimerWhileTheTimersStayAsTheyWere)
{
    Timers timers;
    std::atomic<int> fired{0};
    timers.queue.add(Timers::in(10s), counting(fired), TimerQueue::Kind::MainSignal);
    timers.queue.add(Timers::in(20s), counting(fired), TimerQueue::Kind::Plain);
    timers.turn(0ms);
    std::uint64_t const settled = timers.queue.settings();
    for (int i = 0; i < 20; ++i) {
        timers.turn(0ms);
    }
    EXPECT_EQ(timers.queue.settings(), settled);
    EXPECT_EQ(fired.load(), 0);
}

TEST(TimerQueue, EachTimerFiresOnceWhereverItFallsDue)
{
    struct Case {
        char const* what;
        TimerQueue::Kind kind;
        bool loop_waits;
    };
    Case const cases[] = {
        {"a main-thread timer due while the loop waits: the loop fires it", TimerQueue::Kind::MainSignal, true},
        {"a main-thread timer due while the loop is busy: the thread fires it", TimerQueue::Kind::MainSignal, false},
        {"a plain timer, handed off by the thread", TimerQueue::Kind::Plain, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Timers timers;
        std::atomic<int> fired{0};
        // The loop was awake when the timer was set, so the thread's timerfd covers it.
        timers.turn(0ms);
        timers.queue.add(Timers::in(30ms), counting(fired), c.kind);
        if (c.loop_waits) {
            timers.turn(c.kind == TimerQueue::Kind::MainSignal ? 2000ms : 100ms);
        } else {
            std::this_thread::sleep_for(60ms);
        }
        for (int i = 0; i < 200 && fired.load() == 0; ++i) {
            std::this_thread::sleep_for(5ms);
        }
        // The thread may have woken for it as well: let it settle, then the loop turns again.
        std::this_thread::sleep_for(30ms);
        timers.turn(0ms);
        EXPECT_EQ(fired.load(), 1);
        EXPECT_EQ(timers.handed_off.load(), c.kind == TimerQueue::Kind::Plain ? 1 : 0);
    }
}

}  // namespace
}  // namespace vorn_linux
