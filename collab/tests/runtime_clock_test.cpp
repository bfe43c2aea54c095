// The runtime clock's jobs and timers.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "collab/session/runtime_clock.h"

namespace collab::session {
namespace {

using namespace std::chrono_literals;

// Posts a hundred jobs and one timer on a real I/O runtime, then checks from the test's thread
// that the jobs never overlapped, ran in posting order and were followed by the timer's -1.
TEST(RuntimeClock, RunsJobsOneAtATimeInOrderAndTimersWhenDue)
{
    auto clock = runtime_clock(api::IoRuntime::start());
    std::vector<int> order;  // touched only by the clock's jobs
    std::promise<void> done;
    int running = 0;
    bool overlapped = false;
    for (int i = 0; i < 100; ++i) {
        clock->post([&, i] {
            overlapped = overlapped || running++ > 0;
            order.push_back(i);
            --running;
        });
    }
    auto const posted = clock->now();
    clock->post_at(posted + 30ms, [&] {
        EXPECT_GE(clock->now() - posted, 30ms);
        order.push_back(-1);
        done.set_value();
    });
    // The timer fulfils the promise last, so once this wait succeeds the vector and flags can be
    // read here without a lock.
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

}  // namespace
}  // namespace collab::session
