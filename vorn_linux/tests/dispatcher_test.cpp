// The Linux dispatcher's pools, main queue, timers and signals.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/dispatcher.h"
#include "vorn_linux/event_loop.h"
#include "vorn_linux/timer_queue.h"

using namespace std::chrono_literals;

namespace {

// Every timerfd setting the program makes, counted: this definition takes the place of the C
// library's for the whole test program and passes each call on to the kernel.
std::atomic<int> timerfd_settings{0};

}  // namespace

extern "C" int timerfd_settime(int fd, int flags, itimerspec const* setting, itimerspec* old)
{
    ++timerfd_settings;
    return static_cast<int>(syscall(SYS_timerfd_settime, fd, flags, setting, old));
}

namespace vorn_linux {
namespace {

using vorn::Priority;
using vorn::Runnable;
using vorn::Task;

Runnable runnable(LinuxDispatcher& dispatcher, std::move_only_function<void()> f)
{
    return Runnable::from_fn(std::move(f), dispatcher.now());
}

bool main_queue_readable(LinuxDispatcher& dispatcher, std::chrono::milliseconds wait)
{
    pollfd fd{dispatcher.main_queue_fd(), POLLIN, 0};
    return poll(&fd, 1, static_cast<int>(wait.count())) == 1;
}

// Turns the main loop until `done()` or ten seconds pass: `turn` waits up to 50 ms and handles
// what is ready.
template <typename F>
bool turn_until(std::function<void()> const& turn, F done)
{
    auto const give_up = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        turn();
    }
    return true;
}

// The main queue's eventfd alone, as a program that never hands the dispatcher its event loop: the
// timer thread fires every timer.
template <typename F>
bool run_loop_until(LinuxDispatcher& dispatcher, F done)
{
    return turn_until(
        [&] {
            if (main_queue_readable(dispatcher, 50ms)) {
                dispatcher.run_main_queue();
            }
        },
        done);
}

// The platform's main loop: the main queue, and the main thread's timers fired by the loop.
struct MainLoop {
    explicit MainLoop(LinuxDispatcher& dispatcher)
    {
        loop.add(dispatcher.main_queue_fd(), [&dispatcher] { dispatcher.run_main_queue(); });
        dispatcher.fire_main_timers_in(loop);
    }

    template <typename F>
    bool run_until(F done)
    {
        return turn_until([this] { loop.turn(50); }, done);
    }

    EventLoop loop;
};

std::string thread_name()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(LinuxDispatcherTest, EachPriorityRunsOnWorkerThreads)
{
    LinuxDispatcher dispatcher;
    std::vector<std::future<std::thread::id>> ran;
    for (Priority priority : {Priority::High, Priority::Medium, Priority::Low}) {
        for (int i = 0; i < 8; ++i) {
            auto promise = std::make_shared<std::promise<std::thread::id>>();
            ran.push_back(promise->get_future());
            dispatcher.dispatch(runnable(dispatcher, [promise] { promise->set_value(std::this_thread::get_id()); }),
                                priority);
        }
    }
    for (auto& future : ran) {
        ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
        EXPECT_NE(future.get(), std::this_thread::get_id());
    }
}

TEST(LinuxDispatcherDeathTest, RealtimePriorityIsRefused)
{
    EXPECT_DEATH(
        {
            LinuxDispatcher dispatcher;
            dispatcher.dispatch(runnable(dispatcher, [] {}), Priority::RealtimeAudio);
        },
        "RealtimeAudio priority should use spawn_realtime, not dispatch");
}

TEST(LinuxDispatcherTest, TheMainQueueWakesTheLoopAndRunsInOrderOnTheMainThread)
{
    LinuxDispatcher dispatcher;
    EXPECT_TRUE(dispatcher.is_main_thread());
    EXPECT_FALSE(main_queue_readable(dispatcher, 0ms));
    std::vector<int> order;
    std::thread([&] {
        EXPECT_FALSE(dispatcher.is_main_thread());
        for (int i = 0; i < 5; ++i) {
            dispatcher.dispatch_on_main_thread(runnable(dispatcher, [&order, i] { order.push_back(i); }));
        }
    }).join();
    EXPECT_TRUE(main_queue_readable(dispatcher, 1000ms));
    EXPECT_EQ(dispatcher.run_main_queue(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(main_queue_readable(dispatcher, 0ms)) << "draining resets the eventfd";
}

TEST(LinuxDispatcherTest, RunnablesPostedFromManyThreadsWhileTheLoopRunsAllRunOnce)
{
    // Posts race the loop's reading of the eventfd and taking of the queue: none may be left
    // waiting behind an eventfd that is no longer readable.
    LinuxDispatcher dispatcher;
    MainLoop loop(dispatcher);
    int constexpr threads = 4;
    int constexpr each = 2000;
    std::vector<int> ran(threads * each, 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            while (!go) {
            }
            for (int i = 0; i < each; ++i) {
                dispatcher.dispatch_on_main_thread(runnable(dispatcher, [&ran, n = t * each + i] { ++ran[n]; }));
            }
        });
    }
    go = true;
    // Posts from the main thread itself, between the others'.
    int from_main = 0;
    for (int i = 0; i < 100; ++i) {
        dispatcher.dispatch_on_main_thread(runnable(dispatcher, [&] { ++from_main; }));
        loop.loop.turn(0);
    }
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_TRUE(loop.run_until([&] { return std::count(ran.begin(), ran.end(), 1) == threads * each && from_main == 100; }));
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), threads * each) << "each ran once";
    // A post whose write came after the loop took it may leave one readable turn, with nothing in it.
    loop.loop.turn(0);
    EXPECT_FALSE(main_queue_readable(dispatcher, 0ms)) << "nothing is left to wake the loop";
}

TEST(LinuxDispatcherTest, TimersFireNoEarlierThanTheirDelay)
{
    LinuxDispatcher dispatcher;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::chrono::steady_clock::duration> late;
    std::atomic<int> fired{0};
    auto const start = std::chrono::steady_clock::now();
    for (int ms : {60, 20, 40}) {
        dispatcher.dispatch_after(std::chrono::milliseconds(ms), runnable(dispatcher, [&, ms] {
                                      std::lock_guard lock(mutex);
                                      order.push_back(ms);
                                      late.push_back(std::chrono::steady_clock::now() - start -
                                                     std::chrono::milliseconds(ms));
                                      ++fired;
                                  }));
    }
    auto const give_up = std::chrono::steady_clock::now() + 10s;
    while (fired < 3 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(5ms);
    }
    std::lock_guard lock(mutex);
    // Due timers go to the high-priority pool, whose threads may finish them in any order.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{20, 40, 60}));
    for (auto lateness : late) {
        EXPECT_GE(lateness, std::chrono::steady_clock::duration::zero());
    }
}

TEST(LinuxDispatcherTest, SignalsRunOnTheTimerThreadInDueThenSetOrderNeverEarly)
{
    LinuxDispatcher dispatcher;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::string> threads;
    std::atomic<int> fired{0};
    auto const start = std::chrono::steady_clock::now();
    // (label, delay): equal delays keep the order they were set in; a plain timer between them
    // keeps its own place in time without disturbing theirs.
    std::vector<std::pair<int, int>> const timers{{0, 40}, {1, 20}, {2, 40}, {3, 0}, {4, 20}, {5, 40}};
    for (auto [label, ms] : timers) {
        dispatcher.signal_after(std::chrono::milliseconds(ms), runnable(dispatcher, [&, label, ms] {
                                    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
                                    std::lock_guard lock(mutex);
                                    order.push_back(label);
                                    threads.push_back(thread_name());
                                    ++fired;
                                }));
    }
    dispatcher.dispatch_after(30ms, runnable(dispatcher, [&] { ++fired; }));
    auto const give_up = std::chrono::steady_clock::now() + 10s;
    while (fired < 7 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(5ms);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2, 5}));
    EXPECT_EQ(threads, std::vector<std::string>(6, "vorn-timers")) << "a signal is not handed to a worker";
}

// The executor's timers for tasks on the main thread; `run_until(dispatcher, done)` turns the main loop.
template <typename RunUntil>
void check_executor_timers_for_main_thread_waiters(RunUntil run_until)
{
    auto dispatcher = std::make_shared<LinuxDispatcher>();
    vorn::ForegroundExecutor foreground(dispatcher);
    vorn::BackgroundExecutor background(dispatcher);
    std::thread::id const main_thread = std::this_thread::get_id();
    std::vector<std::string> events;
    bool done = false;

    // Waiters on the main thread resume there, in due order, never before their time.
    auto waiter = [&](std::string name, vorn::Duration delay) {
        return foreground.spawn([&, name, delay]() -> Task<void> {
            auto const start = std::chrono::steady_clock::now();
            co_await background.timer(delay);
            EXPECT_GE(std::chrono::steady_clock::now() - start, delay) << name;
            EXPECT_EQ(std::this_thread::get_id(), main_thread) << name;
            events.push_back(name);
        });
    };
    waiter("late", 150ms).detach();
    waiter("early", 20ms).detach();
    // A cancelled timer never resumes its waiter, whether the waiting task or the timer goes,
    // dropped while it is pending.
    std::optional<Task<void>> cancelled = waiter("cancelled task", 80ms);
    std::optional<Task<void>> dropped_timer = background.timer(80ms);
    foreground
        .spawn([&]() -> Task<void> {
            co_await background.timer(40ms);
            cancelled.reset();
            dropped_timer.reset();
        })
        .detach();
    // A timer set on a worker for a waiter on the main thread.
    foreground
        .spawn([&]() -> Task<void> {
            auto timer = co_await background.spawn([&]() -> Task<Task<void>> {
                EXPECT_NE(std::this_thread::get_id(), main_thread);
                co_return background.timer(60ms);
            });
            co_await std::move(timer);
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            events.push_back("set on a worker");
        })
        .detach();
    foreground
        .spawn([&]() -> Task<void> {
            co_await background.timer(250ms);
            done = true;
        })
        .detach();

    ASSERT_TRUE(run_until(*dispatcher, [&] { return done; }));
    EXPECT_EQ(events, (std::vector<std::string>{"early", "set on a worker", "late"}));
}

TEST(LinuxDispatcherTest, ExecutorTimersForMainThreadWaiters)
{
    check_executor_timers_for_main_thread_waiters(
        [](LinuxDispatcher& dispatcher, auto done) { return run_loop_until(dispatcher, done); });
}

TEST(LinuxDispatcherTest, ExecutorTimersForMainThreadWaitersFiredByTheLoop)
{
    check_executor_timers_for_main_thread_waiters([](LinuxDispatcher& dispatcher, auto done) {
        MainLoop loop(dispatcher);
        return loop.run_until(done);
    });
}

TEST(LinuxDispatcherTest, MainThreadSignalsFireFromTheLoopInDueThenSetOrderNeverEarly)
{
    LinuxDispatcher dispatcher;
    MainLoop loop(dispatcher);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::string> threads;
    std::atomic<int> fired{0};
    auto const start = std::chrono::steady_clock::now();
    auto record = [&](int label, int ms) {
        return runnable(dispatcher, [&, label, ms] {
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << label;
            std::lock_guard lock(mutex);
            order.push_back(label);
            threads.push_back(dispatcher.is_main_thread() ? "main" : thread_name());
            ++fired;
        });
    };
    // (label, delay), set on the main thread: they fire in due order, a signal set on a worker and a
    // plain timer keeping their own places in time beside them. The delays are 20 ms apart: one that
    // falls due while the main thread is still busy (setting them, or firing the one before) is the
    // timer thread's to fire, on time.
    for (auto [label, ms] : std::vector<std::pair<int, int>>{{0, 80}, {1, 40}, {2, 100}, {3, 20}, {4, 60}, {5, 120}}) {
        dispatcher.signal_after(std::chrono::milliseconds(ms), record(label, ms));
    }
    std::atomic<bool> worker_fired{false};
    std::thread([&] {
        dispatcher.signal_after(60ms, runnable(dispatcher, [&] {
                                    EXPECT_EQ(thread_name(), "vorn-timers") << "not the main thread's";
                                    worker_fired = true;
                                }));
    }).join();
    dispatcher.dispatch_after(100ms, runnable(dispatcher, [&] { ++fired; }));
    ASSERT_TRUE(loop.run_until([&] { return fired == 7 && worker_fired; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2, 5}));
    EXPECT_EQ(threads, std::vector<std::string>(6, "main")) << "the loop fires its own while it waits";
}

TEST(LinuxDispatcherTest, AMainThreadWaiterResumesInTheTurnItsTimerFiresAndTheNextTurnSleeps)
{
    LinuxDispatcher dispatcher;
    MainLoop loop(dispatcher);
    std::atomic<int> signalled{0};
    std::atomic<int> resumed{0};
    // As an executor's timer does: the signal hands its waiter to the main queue. Due long after
    // the loop starts waiting, so the loop fires it, not the timer thread.
    dispatcher.signal_after(200ms, runnable(dispatcher, [&] {
                                ++signalled;
                                dispatcher.dispatch_on_main_thread(runnable(dispatcher, [&] { ++resumed; }));
                            }));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.loop.turn(2000), 1) << "woken by the timer alone";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(resumed, 1) << "the waiter runs in the turn its timer fired";

    // Nothing is left readable: neither the fired timer's descriptor nor the main queue's, so the
    // next turn sleeps its whole timeout rather than spinning.
    auto const quiet = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.loop.turn(100), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - quiet, 100ms);
    EXPECT_EQ(resumed, 1);
}

TEST(LinuxDispatcherTest, MainThreadSignalsFireOnTimeWhileTheLoopIsNotWaiting)
{
    auto dispatcher = std::make_shared<LinuxDispatcher>();
    MainLoop loop(*dispatcher);
    loop.loop.turn(0);

    // Busy past the due time: the timer thread fires it then, not once the loop turns again.
    std::atomic<int> fired{0};
    std::string fired_on;
    dispatcher->signal_after(20ms, runnable(*dispatcher, [&] {
                                 fired_on = dispatcher->is_main_thread() ? "main" : thread_name();
                                 ++fired;
                             }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(fired, 1) << "fired while the main thread was busy";
    EXPECT_EQ(fired_on, "vorn-timers");
    // Taken by the timer thread, it does not fire again from the loop.
    loop.loop.turn(50);
    EXPECT_EQ(fired, 1);

    // Parked in `block()`: a timer its future sets on the main thread still ends the wait.
    vorn::ForegroundExecutor foreground(dispatcher);
    vorn::BackgroundExecutor background(dispatcher);
    std::vector<Task<void>> waits;
    waits.push_back([](vorn::BackgroundExecutor background) -> Task<void> { co_await background.timer(30ms); }(background));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_TRUE(foreground.scheduler()->block(foreground.owner(), std::move(waits), 10s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(LinuxDispatcherTest, TurnsThatLeaveEveryTimersEarliestInstantAsItWasArmNoTimer)
{
    LinuxDispatcher dispatcher;
    MainLoop loop(dispatcher);
    // Pending throughout, far off, as a caret's next blink is while the writer types: a timer of
    // the main thread's, and one of a worker's.
    std::atomic<int> fired{0};
    dispatcher.signal_after(60s, runnable(dispatcher, [&] { ++fired; }));
    std::thread([&] { dispatcher.signal_after(60s, runnable(dispatcher, [&] { ++fired; })); }).join();
    loop.loop.turn(0);

    int const before = timerfd_settings;
    int ran = 0;
    for (int turn = 0; turn < 20; ++turn) {
        dispatcher.dispatch_on_main_thread(runnable(dispatcher, [&] { ++ran; }));
        loop.loop.turn(50);
    }
    EXPECT_EQ(ran, 20);
    EXPECT_EQ(timerfd_settings - before, 0) << "a turn re-armed a timer whose instant did not move";

    // A timer set earlier moves the earliest instant: that arms the timerfds once, and it fires.
    dispatcher.signal_after(20ms, runnable(dispatcher, [&] { ++fired; }));
    EXPECT_GT(timerfd_settings - before, 0);
    EXPECT_TRUE(loop.run_until([&] { return fired == 1; }));
}

TEST(LinuxDispatcherTest, ATimerWhoseWaiterWentWakesNoOne)
{
    auto dispatcher = std::make_shared<LinuxDispatcher>();
    MainLoop loop(*dispatcher);
    vorn::ForegroundExecutor foreground(dispatcher);
    vorn::BackgroundExecutor background(dispatcher);
    int started = 0;
    bool dropped_resumed = false;
    bool kept_resumed = false;
    // As a debounce a key restarts: the first task is dropped while its timer runs; the second,
    // due later, is still waited for.
    std::optional<Task<void>> dropped = foreground.spawn([&]() -> Task<void> {
        ++started;
        co_await background.timer(100ms);
        dropped_resumed = true;
    });
    std::optional<Task<void>> kept = foreground.spawn([&]() -> Task<void> {
        ++started;
        co_await background.timer(300ms);
        kept_resumed = true;
    });
    ASSERT_TRUE(loop.run_until([&] { return started == 2; }));
    dropped.reset();

    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.loop.turn(2000), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "woken for the timer nobody waits for";
    EXPECT_TRUE(kept_resumed);
    EXPECT_FALSE(dropped_resumed);
}

TEST(TimerQueueTest, ALoopLateToWakeIsLeftItsTimersRatherThanTheTimerThreadWakingAgainAndAgain)
{
    std::atomic<int> fired{0};
    std::thread::id fired_on;
    TimerQueue timers([](Runnable runnable) { std::move(runnable).run(); },
                      [&](Runnable runnable) {
                          fired_on = std::this_thread::get_id();
                          std::move(runnable).run();
                      });
    timers.start(std::make_shared<int>(0));
    // The loop has turned once: from then on the main thread's timers are its own to fire.
    timers.loop_waits();
    timers.loop_woke();
    auto const now = std::chrono::steady_clock::now();
    timers.add(now + 10ms, Runnable::from_fn([&] { ++fired; }, now), TimerQueue::Kind::MainSignal);
    // Waiting, but not scheduled again until long after the timer's instant and the grace after it.
    timers.loop_waits();
    int const before = timerfd_settings;
    std::this_thread::sleep_for(80ms);
    EXPECT_LE(timerfd_settings - before, 1) << "the timer thread kept waking for the loop's timer";
    EXPECT_EQ(fired, 0) << "fired by the timer thread while the loop was waiting";
    timers.loop_woke();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(fired_on, std::this_thread::get_id());
    timers.stop();
}

TEST(LinuxDispatcherTest, ASignalThatInterruptsTheLoopsWaitEndsTheTurnQuietly)
{
    // A debugger attaching, or a signal with a handler, ends the wait early with EINTR: the hooks
    // around the wait make calls of their own, and the loop must still tell that from a failure.
    struct sigaction quiet{};
    quiet.sa_handler = [](int) {};
    struct sigaction previous{};
    ASSERT_EQ(sigaction(SIGUSR1, &quiet, &previous), 0);
    LinuxDispatcher dispatcher;
    MainLoop loop(dispatcher);
    std::atomic<bool> fired{false};
    dispatcher.signal_after(300ms, runnable(dispatcher, [&] { fired = true; }));
    pthread_t const main_thread = pthread_self();
    std::thread interrupter([main_thread] {
        std::this_thread::sleep_for(50ms);
        pthread_kill(main_thread, SIGUSR1);
    });
    EXPECT_EQ(loop.loop.turn(5000), 0);
    interrupter.join();
    EXPECT_FALSE(fired);
    EXPECT_TRUE(loop.run_until([&] { return fired.load(); })) << "the timer still fires from the loop";
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(LinuxDispatcherTest, RealtimeWorkRunsEvenWhenRealtimeSchedulingIsRefused)
{
    LinuxDispatcher dispatcher;
    std::promise<void> ran;
    dispatcher.spawn_realtime([&] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(10s), std::future_status::ready);
}

TEST(LinuxDispatcherTest, ExecutorsRunTasksAcrossThePoolsAndTheMainLoop)
{
    auto dispatcher = std::make_shared<LinuxDispatcher>();
    vorn::ForegroundExecutor foreground(dispatcher);
    vorn::BackgroundExecutor background(dispatcher);
    std::thread::id main_thread = std::this_thread::get_id();
    std::optional<int> result;
    foreground
        .spawn([&]() -> Task<void> {
            int sum = co_await background.spawn([&]() -> Task<int> {
                EXPECT_NE(std::this_thread::get_id(), main_thread);
                int total = 0;
                for (int i = 1; i <= 100; ++i) {
                    total += i;
                }
                co_return total;
            });
            EXPECT_EQ(std::this_thread::get_id(), main_thread) << "a foreground task resumes on the main thread";
            co_await background.timer(10ms);
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            result = sum;
        })
        .detach();
    ASSERT_TRUE(run_loop_until(*dispatcher, [&] { return result.has_value(); }));
    EXPECT_EQ(result, 5050);
}

TEST(LinuxDispatcherTest, BlockWaitsForBackgroundWorkAndTimesOut)
{
    auto dispatcher = std::make_shared<LinuxDispatcher>();
    vorn::ForegroundExecutor foreground(dispatcher);
    vorn::BackgroundExecutor background(dispatcher);
    auto waits = [](vorn::BackgroundExecutor background, vorn::Duration d) -> Task<void> {
        co_await background.timer(d);
    };
    std::vector<Task<void>> quick;
    quick.push_back(waits(background, 5ms));
    EXPECT_TRUE(foreground.scheduler()->block(foreground.owner(), std::move(quick), 10s));

    std::vector<Task<void>> slow;
    slow.push_back(waits(background, 10s));
    auto const start = std::chrono::steady_clock::now();
    EXPECT_FALSE(foreground.scheduler()->block(foreground.owner(), std::move(slow), 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(LinuxDispatcherTest, DroppingTheDispatcherClosesWaitingTasks)
{
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    {
        auto dispatcher = std::make_shared<LinuxDispatcher>();
        vorn::BackgroundExecutor background(dispatcher);
        struct Flag {
            std::shared_ptr<std::atomic<bool>> dropped;
            ~Flag() { *dropped = true; }
        };
        // The task holds no executor: a task that did would keep the dispatcher alive through its
        // own timer, as a running program's tasks do.
        background
            .spawn([dropped, timer = background.timer(1h)]() mutable -> Task<void> {
                Flag flag{dropped};
                co_await std::move(timer);
            })
            .detach();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(*dropped);
}

}  // namespace
}  // namespace vorn_linux
