// Tasks: running, awaiting, cancelling, detaching and timers.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/channel.h"
#include "runtime/executor.h"
#include "runtime/test_dispatcher.h"
#include "util/log.h"

using namespace std::chrono_literals;

namespace runtime {
namespace {

// Runs coroutine tasks on a foreground and a background executor that share one TestDispatcher,
// and checks when they start, resume, end and are destroyed. Spawning only queues a task;
// `run_until_parked` runs what is ready, and `advance_clock` also moves the fake time that timers
// wait for. Dropping a task's handle cancels it, while `detach` lets it go on without one.
// `DropFlag` shows when a coroutine frame goes, which matters most in the tests where an executor
// or dispatcher ends before its tasks. Stray platform behaviour and misuse are covered by death
// tests.
struct Executors {
    // Declared first because both executors are initialised from it.
    std::shared_ptr<TestDispatcher> dispatcher = std::make_shared<TestDispatcher>(7);
    ForegroundExecutor foreground{dispatcher};
    BackgroundExecutor background{dispatcher};
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct DropFlag {
    // Shared, so the test can read it after the frame is gone. Null means nobody is watching.
    std::shared_ptr<bool> dropped;
    ~DropFlag()
    {
        if (dropped) {
            *dropped = true;
        }
    }
};

TEST(TaskTest, ForegroundTaskRunsOnALaterTurnAndYieldsItsOutput)
{
    Executors ex;
    bool started = false;
    auto task = ex.foreground.spawn([&]() -> Task<int> {
        started = true;
        co_return 41;
    });
    EXPECT_FALSE(started) << "a spawned task never runs inside the spawning call";

    int seen = 0;
    // The handle moves into the closure, which must be `mutable` so that the handle can be moved
    // out again for the await. The result is 41 + 1 = 42.
    ex.foreground
        .spawn([&, task = std::move(task)]() mutable -> Task<void> { seen = co_await std::move(task) + 1; })
        .detach();
    ex.dispatcher->run_until_parked();
    EXPECT_TRUE(started);
    EXPECT_EQ(seen, 42);
}

TEST(TaskTest, LazyChildTasksRunInlineInTheAwaitingTask)
{
    Executors ex;
    auto child = [](int x) -> Task<std::string> { co_return std::to_string(x * 2); };
    std::string result;
    ex.foreground
        .spawn([&]() -> Task<void> {
            // The first child gives "42" and the second appends "2", hence "422".
            result = co_await child(21);
            result += co_await child(1);
        })
        .detach();
    ex.dispatcher->run_until_parked();
    EXPECT_EQ(result, "422");
}

TEST(TaskTest, DroppingATaskCancelsItAtItsSuspensionPoint)
{
    Executors ex;
    auto dropped = std::make_shared<bool>(false);
    bool resumed = false;
    auto task = ex.foreground.spawn([&, dropped]() -> Task<void> {
        DropFlag flag{dropped};
        co_await ex.background.timer(1s);
        resumed = true;
    });
    // Starts the task and leaves it suspended on its timer, as this call moves no fake time toward
    // the 1 s.
    ex.dispatcher->run_until_parked();
    EXPECT_FALSE(*dropped) << "the task waits on its timer";

    { auto gone = std::move(task); }
    EXPECT_TRUE(*dropped) << "dropping the handle destroys the suspended coroutine";
    // Goes past the 1 s due time, to show that the timer has no coroutine left to resume.
    ex.dispatcher->advance_clock(2s);
    EXPECT_FALSE(resumed);
}

TEST(TaskTest, DetachedTaskRunsToItsEnd)
{
    Executors ex;
    bool finished = false;
    ex.foreground
        .spawn([&]() -> Task<void> {
            co_await ex.background.timer(100ms);
            finished = true;
        })
        .detach();
    // The task is still queued here, so this call also starts it. Its timer counts from the time
    // before the advance, which is why 99 + 1 ms is enough to finish it.
    ex.dispatcher->advance_clock(99ms);
    EXPECT_FALSE(finished);
    ex.dispatcher->advance_clock(1ms);
    EXPECT_TRUE(finished);
}

TEST(TaskTest, ZeroTimerIsAlreadyFinishedAndSchedulesNothing)
{
    Executors ex;
    auto timer = ex.background.timer(0ms);
    EXPECT_TRUE(timer.is_ready());
    EXPECT_EQ(ex.dispatcher->pending_timers(), 0u);
    EXPECT_EQ(ex.dispatcher->pending_background(), 0u);
}

TEST(TaskTest, TimersFireInTheOrderOfTheirDueTimes)
{
    Executors ex;
    std::vector<int> order;
    // Spawned out of order and with 10 twice, so equal due times are covered too.
    for (int ms : {30, 10, 20, 10}) {
        ex.foreground
            .spawn([&, ms]() -> Task<void> {
                co_await ex.background.timer(std::chrono::milliseconds(ms));
                order.push_back(ms);
            })
            .detach();
    }
    ex.dispatcher->advance_clock(25ms);
    EXPECT_EQ(order, (std::vector<int>{10, 10, 20}));
    // 25 + 5 = 30 ms, exactly when the last timer is due.
    ex.dispatcher->advance_clock(5ms);
    EXPECT_EQ(order, (std::vector<int>{10, 10, 20, 30}));
}

TEST(TaskTest, BlockPollsOnceWithAZeroLimit)
{
    Executors ex;
    int polls = 0;
    std::vector<Task<void>> futures;
    // The closure dies at the end of this statement while the coroutine lives on, so it captures
    // nothing. Parameters are kept in the coroutine frame instead; `polls` is a reference to the
    // local above.
    futures.push_back([](int& polls, BackgroundExecutor bg) -> Task<void> {
        ++polls;
        co_await bg.timer(1s);
        ++polls;
    }(polls, ex.background));
    Instant before = ex.dispatcher->now();
    // With no time to wait, the future gets as far as its 1 s timer and `block` gives up: one
    // poll, and the fake time is unchanged.
    EXPECT_FALSE(ex.foreground.scheduler()->block(ex.foreground.owner(), std::move(futures), 0ms));
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(ex.dispatcher->now(), before);
}

TEST(TaskTest, BlockReturnsWhenTheFutureIsReadyOnItsFirstPoll)
{
    Executors ex;
    std::vector<Task<void>> futures;
    futures.push_back([]() -> Task<void> { co_return; }());
    // No limit is given, so a true answer depends on the future finishing by itself, which it does
    // without suspending.
    EXPECT_TRUE(ex.foreground.scheduler()->block(std::nullopt, std::move(futures), std::nullopt));
}

TEST(TaskTest, BlockTimesOutAtItsLimitOfFakeTime)
{
    Executors ex;
    auto dropped = std::make_shared<bool>(false);
    auto waits = [](BackgroundExecutor bg, Duration d, std::shared_ptr<bool> dropped) -> Task<void> {
        DropFlag flag{dropped};
        co_await bg.timer(d);
    };
    std::vector<Task<void>> quick;
    quick.push_back(waits(ex.background, 150ms, nullptr));
    Instant start = ex.dispatcher->now();
    // The 150 ms timer fits in the 200 ms limit, and the fake time stops at 150 ms, when the
    // future is done, not at the limit.
    EXPECT_TRUE(ex.foreground.scheduler()->block(std::nullopt, std::move(quick), 200ms));
    EXPECT_EQ(ex.dispatcher->now() - start, 150ms);

    std::vector<Task<void>> slow;
    slow.push_back(waits(ex.background, 150ms, nullptr));
    slow.push_back(waits(ex.background, 300ms, dropped));
    // Fake time has already moved by 150 ms, so the second measurement needs a new start.
    start = ex.dispatcher->now();
    // One future finishes at 150 ms, but the other needs 300 ms. `block` succeeds only if all of
    // them finish, so it stops at 200 ms and answers false.
    EXPECT_FALSE(ex.foreground.scheduler()->block(std::nullopt, std::move(slow), 200ms));
    EXPECT_EQ(ex.dispatcher->now() - start, 200ms);
    EXPECT_TRUE(*dropped) << "the unfinished future is dropped";
}

TEST(TaskTest, BlockDoesNotRunMainThreadTasks)
{
    Executors ex;
    auto [sender, receiver] = oneshot<int>();
    // The sender sits in a main-thread task that is only queued. The future below waits for its
    // value, so `block` could succeed only by running that task.
    ex.foreground
        .spawn([sender = std::move(sender)]() mutable -> Task<void> {
            sender.send(1);
            co_return;
        })
        .detach();
    std::vector<Task<void>> futures;
    futures.push_back([](OneshotReceiver<int> r) -> Task<void> { co_await r; }(std::move(receiver)));
    EXPECT_FALSE(ex.foreground.scheduler()->block(std::nullopt, std::move(futures), 200ms))
        << "the main thread is parked, so its queue cannot answer";
}

TEST(TaskTest, BlockDeadlineOverflowStopsTheProgram)
{
    Executors ex;
    // The largest duration can't be added to the present time. The deadline is worked out even
    // though there are no futures to wait for.
    EXPECT_DEATH(ex.foreground.scheduler()->block(std::nullopt, {}, Duration::max()),
                 "overflow when adding duration to instant");
}

TEST(TaskTest, TasksOfADroppedExecutorAreCancelledWhenNextWoken)
{
    auto dispatcher = std::make_shared<TestDispatcher>(1);
    auto dropped = std::make_shared<bool>(false);
    auto [tx, rx] = oneshot<int>();
    int steps = 0;
    {
        // The executor lives only for this scope, while the detached task it queued outlasts it.
        BackgroundExecutor background(dispatcher);
        background
            .spawn([&, dropped, rx = std::move(rx)]() mutable -> Task<void> {
                DropFlag flag{dropped};
                ++steps;
                co_await rx;
                ++steps;
            })
            .detach();
    }
    EXPECT_EQ(dispatcher->pending_background(), 1u);
    dispatcher->run_until_parked();
    EXPECT_EQ(steps, 1) << "the runnable already queued still runs once";
    EXPECT_FALSE(*dropped);
    // The join makes the checks below see the worker's effects. Nothing runs the dispatcher in
    // between, so the task must have been closed during the send itself.
    std::thread([tx = std::move(tx)]() mutable { tx.send(1); }).join();
    EXPECT_TRUE(*dropped) << "its wake-up finds no scheduler and closes the task";
    EXPECT_EQ(steps, 1);
}

// A reply can come in on a worker just as the application's executor goes away. A main-thread task
// woken then is closed either way; its frame is destroyed only on its own thread.
TEST(TaskTest, AForegroundTaskOfADroppedExecutorIsDestroyedOnlyOnItsOwnThread)
{
    for (bool const from_worker : {false, true}) {
        SCOPED_TRACE(from_worker ? "woken from a worker" : "woken on its own thread");
        auto dispatcher = std::make_shared<TestDispatcher>(1);
        auto dropped = std::make_shared<bool>(false);
        auto [tx, rx] = oneshot<int>();
        int steps = 0;
        {
            ForegroundExecutor foreground(dispatcher);
            foreground
                .spawn([&steps, dropped, rx = std::move(rx)]() mutable -> Task<void> {
                    DropFlag flag{dropped};
                    ++steps;
                    co_await rx;
                    ++steps;
                })
                .detach();
            // Has to run before the executor goes, so that the task is already suspended on the
            // receiver and `steps` is 1.
            dispatcher->run_until_parked();
        }
        if (from_worker) {
            std::thread([tx = std::move(tx)]() mutable { tx.send(1); }).join();
        } else {
            tx.send(1);
        }
        // Gives anything the wake-up may have queued a chance to run before the checks.
        dispatcher->run_until_parked();
        EXPECT_EQ(steps, 1) << "the task never runs again";
        // Woken on its own thread the frame is destroyed and the flag is true; woken from the
        // worker the frame is kept and the flag stays false.
        EXPECT_EQ(*dropped, !from_worker);
    }
}

// The reply's worker can also hold the dispatcher last, with the woken task still queued for the
// main thread: the dispatcher ends on the worker and keeps that task's frame rather than destroy it.
TEST(TaskTest, ADispatcherEndingOnAWorkerKeepsTheMainThreadTasksItHeld)
{
    auto dispatcher = std::make_shared<TestDispatcher>(1);
    auto dropped = std::make_shared<bool>(false);
    auto [tx, rx] = oneshot<int>();
    {
        ForegroundExecutor foreground(dispatcher);
        foreground
            .spawn([dropped, rx = std::move(rx)]() mutable -> Task<void> {
                DropFlag flag{dropped};
                co_await rx;
            })
            .detach();
        dispatcher->run_until_parked();
        // The executor is still alive here, so the wake-up is queued for the main thread instead
        // of closing the task.
        std::thread([tx = std::move(tx)]() mutable { tx.send(1); }).join();
        EXPECT_EQ(dispatcher->pending_main(), 1u);
    }
    // The pointer moves into the worker's closure. The executor is already gone, so the reset
    // there ends the dispatcher on that thread.
    std::thread([dispatcher = std::move(dispatcher)]() mutable { dispatcher.reset(); }).join();
    EXPECT_FALSE(*dropped);
}

TEST(TaskTest, OwnerNumbersWrapAfter65536)
{
    PlatformScheduler scheduler(std::make_shared<TestDispatcher>(0));
    // These 65536 calls use up every 16-bit number, so the next one starts again at 0.
    for (int i = 0; i < 65536; ++i) {
        scheduler.next_owner();
    }
    EXPECT_EQ(scheduler.next_owner(), 0);
}

// Hands main-thread runnables to another thread, as a broken platform layer would.
class StrayDispatcher final : public PlatformDispatcher {
public:
    // Claims every thread is the main one, so this answer can't be what exposes the wrong thread.
    bool is_main_thread() override { return true; }
    void dispatch(Runnable, Priority) override {}
    void dispatch_on_main_thread(Runnable runnable, Priority) override
    {
        // Joined at once, so the runnable has been run, or has stopped the program, before this
        // call returns.
        std::thread([runnable = std::move(runnable)]() mutable { std::move(runnable).run(); }).join();
    }
    void dispatch_after(Duration, Runnable) override {}
    void spawn_realtime(std::move_only_function<void()>) override {}
    Instant now() override { return {}; }
};

TEST(TaskDeathTest, ForegroundTaskResumedOnAnotherThreadStopsTheProgram)
{
    // The statement runs in a child process that is expected to die, and the message is matched as
    // a pattern: `.*` skips whatever path precedes the file name.
    EXPECT_DEATH(
        {
            ForegroundExecutor foreground(std::make_shared<StrayDispatcher>());
            foreground.spawn([]() -> Task<void> { co_return; }).detach();
        },
        "local task polled by a thread that didn't spawn it. Task spawned at .*task_test.cpp");
}

TEST(TaskDeathTest, RealtimePriorityIsRefusedByDispatch)
{
    Executors ex;
    EXPECT_DEATH(ex.background.spawn_with_priority(Priority::RealtimeAudio, []() -> Task<void> { co_return; }).detach(),
                 "RealtimeAudio priority should use spawn_realtime, not dispatch");
}

TEST(TaskTest, TheSameSeedGivesTheSameOrder)
{
    // Spawns twelve background tasks, numbered 0 to 11, alternating with twelve foreground ones,
    // numbered 100 to 111, and returns the order in which a dispatcher with this seed ran them.
    auto order_for = [](std::uint64_t seed) {
        auto dispatcher = std::make_shared<TestDispatcher>(seed);
        BackgroundExecutor background(dispatcher);
        ForegroundExecutor foreground(dispatcher);
        std::vector<int> order;
        for (int i = 0; i < 12; ++i) {
            background.spawn([&order, i]() -> Task<void> {
                order.push_back(i);
                co_return;
            }).detach();
            foreground.spawn([&order, i]() -> Task<void> {
                order.push_back(100 + i);
                co_return;
            }).detach();
        }
        dispatcher->run_until_parked();
        return order;
    };
    EXPECT_EQ(order_for(3), order_for(3));
    // Shows that the seed really affects the order; without this, a fixed order would pass the
    // check above.
    EXPECT_NE(order_for(3), order_for(4));
    auto order = order_for(5);
    std::vector<int> main_order;
    // Keeps only the foreground numbers. They were spawned in rising order, so a sorted list means
    // the main queue kept that order whatever the background tasks did.
    for (int id : order) {
        if (id >= 100) {
            main_order.push_back(id);
        }
    }
    EXPECT_TRUE(std::is_sorted(main_order.begin(), main_order.end())) << "the main queue is first in, first out";
}

TEST(TaskTest, ChannelsCarryValuesFromOtherThreadsInOrder)
{
    Executors ex;
    auto [tx, rx] = unbounded<int>();
    std::vector<int> received;
    bool closed = false;
    ex.foreground
        .spawn([&, rx = std::move(rx)]() mutable -> Task<void> {
            // The condition tests whether a value came, not the value itself, so the 0 sent first
            // doesn't end the loop.
            while (auto value = co_await rx.recv()) {
                received.push_back(*value);
            }
            closed = true;
        })
        .detach();
    // Lets the receiver suspend on an empty channel first, so the sends have to wake it from
    // another thread.
    ex.dispatcher->run_until_parked();
    // The closure owns the only sender, which is destroyed with the thread and so closes the
    // channel after the five values.
    std::thread([tx = std::move(tx)]() mutable {
        for (int i = 0; i < 5; ++i) {
            tx.send(i);
        }
    }).join();
    ex.dispatcher->run_until_parked();
    EXPECT_EQ(received, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(closed) << "the last sender went, so the loop ends";

    auto [once_tx, once_rx] = oneshot<std::string>();
    // Starts with a value, so an empty result proves that the awaiting task resumed and wrote it.
    std::optional<std::string> got = "unset";
    ex.foreground.spawn([&, rx = std::move(once_rx)]() mutable -> Task<void> { got = co_await rx; }).detach();
    { auto gone = std::move(once_tx); }
    ex.dispatcher->run_until_parked();
    EXPECT_EQ(got, std::nullopt) << "a sender dropped unsent closes the channel";
}

TEST(TaskTest, OrStopEndsTheTaskAndTheTasksAwaitingIt)
{
    Executors ex;
    // Capture begins before the tasks run, so their log lines are in the text read back below.
    testing::internal::CaptureStderr();
    util::log::init(util::log::Filter::parse("error"), util::log::Style::never);
    auto dropped = std::make_shared<bool>(false);
    bool inner_went_on = false;
    bool outer_went_on = false;
    auto inner = ex.foreground.spawn([&, dropped]() -> Task<int> {
        DropFlag flag{dropped};
        // Given an error, `or_stop` logs it behind this context and ends the task here, so the
        // lines after it don't run.
        co_await or_stop(util::Result<int>(util::fail("entity released")), "saving the draft");
        inner_went_on = true;
        co_return 1;
    });
    ex.foreground
        .spawn([&, inner = std::move(inner)]() mutable -> Task<void> {
            // There is no `int` to hand over once the inner task has stopped, so the outer task
            // ends at this await too.
            co_await std::move(inner);
            outer_went_on = true;
        })
        .detach();
    ex.dispatcher->run_until_parked();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(inner_went_on);
    EXPECT_FALSE(outer_went_on);
    EXPECT_TRUE(*dropped);
    EXPECT_NE(log.find("saving the draft: entity released"), std::string::npos) << log;
    // Searches again from one character past the first match; finding nothing means the outer
    // task's end didn't log the error a second time.
    EXPECT_EQ(log.find("saving the draft", log.find("saving the draft") + 1), std::string::npos)
        << "one line only";
}

TEST(TaskTest, DetachAndLogErrLogsTheErrorChain)
{
    Executors ex;
    testing::internal::CaptureStderr();
    util::log::init(util::log::Filter::parse("error"), util::log::Style::never);
    ex.foreground
        .spawn([]() -> Task<util::Result<void>> {
            // The context is put in front of the cause, giving "saving the session: keychain
            // locked".
            co_return std::unexpected(util::Error("keychain locked").context("saving the session"));
        })
        .detach_and_log_err();
    // A result that holds a value takes the same path, with its `int` discarded.
    ex.foreground.spawn([]() -> Task<util::Result<int>> { co_return 3; }).detach_and_log_err();
    ex.dispatcher->run_until_parked();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("task_test.cpp"), std::string::npos) << log;
    EXPECT_NE(log.find("saving the session: keychain locked"), std::string::npos) << log;
}

}  // namespace
}  // namespace runtime
