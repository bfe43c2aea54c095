// Tasks on a dedicated thread.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/dispatcher.h"

using namespace std::chrono_literals;

namespace vorn_linux {
namespace {

using vorn::LocalExecutor;
using vorn::Task;

// Spawns coroutines through `spawn_dedicated` and checks which thread runs them, what dropping
// their handle does, and which owner numbers are used up. The test's own thread either parks in
// `block_on` until a task ends or polls with `eventually` for effects that show up on another
// thread. Members initialise in declaration order, so the dispatcher exists before the executor
// built on it, and the executor before the scheduler reference taken from it.
struct DedicatedThreadTest : ::testing::Test {
    std::shared_ptr<LinuxDispatcher> dispatcher = std::make_shared<LinuxDispatcher>();
    vorn::ForegroundExecutor foreground{dispatcher};
    vorn::PlatformScheduler& scheduler = *foreground.scheduler();

    bool block_on(Task<void> task, vorn::Duration limit = 10s)
    {
        std::vector<Task<void>> tasks;
        tasks.push_back(std::move(task));
        return scheduler.block(foreground.owner(), std::move(tasks), limit);
    }
};

// The threads of this process whose name marks them as dedicated.
int dedicated_threads()
{
    int count = 0;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // Adds 1 or 0. A thread that ends between the listing and the read leaves `name` empty and
        // counts as 0.
        count += name.starts_with("dedicated ");
    }
    return count;
}

// The condition is tested before the clock, so one that already holds returns true without
// sleeping.
template <typename F>
bool eventually(F done)
{
    auto const give_up = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Task<std::thread::id> thread_of_this_task() { co_return std::this_thread::get_id(); }

TEST_F(DedicatedThreadTest, TheTaskAndWhatItSpawnsRunOnOneNewThread)
{
    auto task = scheduler.spawn_dedicated([](LocalExecutor const& local) -> Task<std::vector<std::thread::id>> {
        std::vector<std::thread::id> threads{std::this_thread::get_id()};
        threads.push_back(co_await local.spawn(thread_of_this_task()));
        threads.push_back(co_await local.spawn(thread_of_this_task()));
        co_return threads;
    });

    std::vector<std::thread::id> threads;
    // `block_on` takes a `Task<void>`, so a wrapper coroutine stores the result in `threads`.
    ASSERT_TRUE(block_on([&]() -> Task<void> { threads = co_await std::move(task); }()));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
}

TEST_F(DedicatedThreadTest, DroppingTheHandleCancelsTheWorkAndEndsTheThread)
{
    // Its destructor runs when the coroutine's locals are destroyed, which makes the cancellation
    // visible from the test's thread.
    struct Flag {
        std::shared_ptr<std::atomic<bool>> dropped;
        ~Flag() { *dropped = true; }
    };
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    auto background = std::make_shared<vorn::BackgroundExecutor>(dispatcher);
    {
        auto task = scheduler.spawn_dedicated([=](LocalExecutor const&) -> Task<void> {
            Flag flag{dropped};
            *started = true;
            // An hour far exceeds the ten seconds `eventually` allows, so `dropped` turning true
            // in time cannot come from the timer expiring.
            co_await background->timer(1h);
        });
        // The handle goes before anyone awaited it: the hand-over still reaches the thread, and
        // the work it started is cancelled there.
        ASSERT_TRUE(eventually([&] { return started->load(); }));
        EXPECT_EQ(dedicated_threads(), 1);
    }
    EXPECT_TRUE(eventually([&] { return dropped->load(); }));
    EXPECT_TRUE(eventually([] { return dedicated_threads() == 0; }));
}

TEST_F(DedicatedThreadTest, OwnerNumbersComeFromTheSchedulerAndItIsNeverATestScheduler)
{
    auto const before = scheduler.next_owner();
    ASSERT_TRUE(block_on(scheduler.spawn_dedicated([](LocalExecutor const&) -> Task<void> { co_return; })));
    // With `before` at 7, the spawn takes 8 and this call returns 9. The sum is an int, so the
    // cast wraps it: 65535 gives 1.
    EXPECT_EQ(scheduler.next_owner(), static_cast<std::uint16_t>(before + 2));
    EXPECT_EQ(scheduler.as_test(), nullptr);
}

}  // namespace
}  // namespace vorn_linux
