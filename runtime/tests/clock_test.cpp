// The dispatcher clock's jobs and timers.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/clock.h"
#include "runtime/dispatcher.h"
#include "runtime/test_dispatcher.h"

using namespace std::chrono_literals;

namespace runtime {
namespace {

// Checks the order, timing and exclusion of jobs posted to a dispatcher clock. The first two tests
// use TestDispatcher, whose fake time moves as the test advances it, so the expected orders and
// times are exact. The last uses ThreadedDispatcher with real threads and waits, so it checks only
// that all the jobs ran and that none overlapped. Jobs capture locals by reference and must finish
// before those go.
TEST(DispatcherClock, RunsJobsInOrderAndTimersWhenDue)
{
    // Background runnables run in an order drawn from the seed; the jobs keep theirs.
    for (std::uint64_t seed : {0u, 1u, 2u, 3u}) {
        auto dispatcher = std::make_shared<TestDispatcher>(seed);
        auto clock = dispatcher_clock(dispatcher);
        std::vector<int> order;
        auto const start = clock->now();
        // Posted before the 10 ms timer, so the final 10, 20 can come only from the due times, not
        // from the order of posting.
        clock->post_at(start + 20ms, [&] { order.push_back(20); });
        clock->post_at(start + 10ms, [&] { order.push_back(10); });
        for (int i = 0; i < 5; ++i) {
            clock->post([&, i] {
                order.push_back(i);
                if (i == 0) {
                    // Jobs 1 to 4 are already queued when job 0 runs, so 5 lands behind them.
                    clock->post([&] { order.push_back(5); });
                }
            });
        }
        EXPECT_TRUE(order.empty()) << "nothing runs inside `post`";
        dispatcher->run_until_parked();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "seed " << seed;
        dispatcher->advance_clock(9ms);
        EXPECT_EQ(order.size(), 6u) << "no timer before its time";
        // 9 + 11 = 20 ms, exactly the later timer's due time: a timer fires at its time, not only
        // past it.
        dispatcher->advance_clock(11ms);
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 20})) << "seed " << seed;
        EXPECT_EQ(clock->now() - start, 20ms);
    }
}

TEST(DispatcherClock, APendingTimerKeepsNoDispatcherAlive)
{
    auto dispatcher = std::make_shared<TestDispatcher>(0);
    std::weak_ptr<TestDispatcher> weak = dispatcher;
    // Moved, not copied, so the test itself keeps only the weak pointer.
    auto clock = dispatcher_clock(std::move(dispatcher));
    clock->post_at(clock->now() + 1h, [] {});
    clock.reset();
    EXPECT_TRUE(weak.expired());
}

// Runs every runnable on a thread of its own, timers after a real wait: jobs reach the clock from
// many threads at once.
class ThreadedDispatcher final : public PlatformDispatcher {
public:
    // Destroying a joinable std::thread ends the program, so every thread is joined first.
    ~ThreadedDispatcher() override
    {
        for (auto& thread : threads_) {
            thread.join();
        }
    }
    bool is_main_thread() override { return false; }
    void dispatch(Runnable runnable, Priority) override { start(Duration::zero(), std::move(runnable)); }
    void dispatch_on_main_thread(Runnable runnable, Priority) override { start(Duration::zero(), std::move(runnable)); }
    void dispatch_after(Duration delay, Runnable runnable) override { start(delay, std::move(runnable)); }
    void spawn_realtime(std::move_only_function<void()>) override {}
    Instant now() override { return std::chrono::steady_clock::now(); }

private:
    void start(Duration delay, Runnable runnable)
    {
        // Runnables can be started from several threads at once, and growing the vector moves its
        // elements.
        std::lock_guard lock(mutex_);
        threads_.emplace_back([delay, runnable = std::move(runnable)]() mutable {
            std::this_thread::sleep_for(delay);
            std::move(runnable).run();
        });
    }

    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

TEST(DispatcherClock, NeverRunsTwoJobsAtOnce)
{
    auto dispatcher = std::make_shared<ThreadedDispatcher>();
    auto clock = dispatcher_clock(dispatcher);
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<int> ran = 0;
    auto job = [&] {
        // `running++` gives the count before this job entered: 0 means it is alone, anything
        // higher marks an overlap, and the mark stays set.
        overlapped = overlapped || running++ > 0;
        std::this_thread::sleep_for(50us);
        --running;
        ++ran;
    };
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                clock->post(job);
                clock->post_at(clock->now() + std::chrono::microseconds(i * 100), job);
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    // The posters use the clock by reference, so it is released only after they are joined.
    clock.reset();
    dispatcher.reset();  // joins every runnable's thread
    // 4 posters x 20 rounds x 2 jobs, one immediate and one timed, make 160.
    EXPECT_EQ(ran, 160);
    EXPECT_FALSE(overlapped);
}

}  // namespace
}  // namespace runtime
