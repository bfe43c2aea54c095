#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/dispatcher.h"

namespace runtime {

// The dispatcher of every UI test and task test: single-threaded and deterministic. Main-thread
// and background runnables wait in queues until the test runs them; which one runs next is drawn
// from a seeded generator, so one seed always gives one order. The clock stands still until
// `advance_clock`.
class TestDispatcher final : public PlatformDispatcher {
public:
    // The seed of ORLITH_TEST_SEED when it is set, else 0.
    static std::uint64_t seed_from_environment();

    explicit TestDispatcher(std::uint64_t seed = seed_from_environment());
    ~TestDispatcher() override;

    bool is_main_thread() override { return std::this_thread::get_id() == main_thread_; }
    void dispatch(Runnable runnable, Priority priority) override;
    void dispatch_on_main_thread(Runnable runnable, Priority priority = Priority::Medium) override;
    void dispatch_after(Duration delay, Runnable runnable) override;
    void spawn_realtime(std::move_only_function<void()> work) override;
    Instant now() override;
    bool park(Parker& parker, std::optional<Instant> deadline) override;

    // Runs one runnable (main-thread or background, chosen by the seed); answers whether one ran.
    bool tick();
    // Runs until nothing is left to run at the current time. Timers later than now stay pending.
    void run_until_parked();
    // Moves the clock forward by `duration`, running every timer that falls due on the way (at its
    // own time) and everything that becomes runnable.
    void advance_clock(Duration duration);

    std::uint64_t seed() const { return seed_; }
    std::size_t pending_main() const;
    std::size_t pending_background() const;
    std::size_t pending_timers() const;

private:
    bool tick_locked(std::unique_lock<std::mutex>& lock, bool background_only);
    void release_due_timers_locked();

    mutable std::mutex mutex_;
    std::thread::id main_thread_;
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    Instant now_;
    std::deque<Runnable> main_;
    std::vector<Runnable> background_;
    // Keyed by (due time, sequence) so timers of one instant fire in the order they were set.
    std::map<std::pair<Instant, std::uint64_t>, Runnable> timers_;
    std::uint64_t next_timer_ = 0;
};

}  // namespace runtime
