// The tests' seeded single-threaded dispatcher: its queues, its fake clock and its due timers.

#include "runtime/test_dispatcher.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "runtime/profiler.h"
#include "util/fatal.h"
#include "util/whole_number.h"

namespace runtime {

// Unset gives 0, while a value that is set but does not parse stops the program instead of falling
// back to a default order.
std::uint64_t TestDispatcher::seed_from_environment()
{
    char const* text = std::getenv("ORLITH_TEST_SEED");
    if (text == nullptr) {
        return 0;
    }
    auto const seed = util::whole_number<std::uint64_t>(text);
    if (!seed) {
        util::fatal("ORLITH_TEST_SEED must be a whole number");
    }
    return *seed;
}

// The constructing thread becomes the main thread that `is_main_thread` compares against.
TestDispatcher::TestDispatcher(std::uint64_t seed)
    : main_thread_(std::this_thread::get_id()), seed_(seed), rng_(seed), now_(Instant(std::chrono::seconds(1)))
{
}

TestDispatcher::~TestDispatcher()
{
    // Dropping a task's runnable destroys its coroutine, which may drop further tasks and hand
    // their runnables back here; keep clearing until nothing comes back.
    for (;;) {
        std::deque<Runnable> main;
        std::vector<Runnable> background;
        std::map<std::pair<Instant, std::uint64_t>, Runnable> timers;
        {
            // The lock covers only the swap. What was queued is released after it, because a
            // runnable handed back during the release takes `mutex_` again.
            std::lock_guard lock(mutex_);
            main.swap(main_);
            background.swap(background_);
            timers.swap(timers_);
        }
        if (main.empty() && background.empty() && timers.empty()) {
            return;
        }
        release_main_queue(std::move(main), is_main_thread());
    }
}

// Apart from the refused real-time priority, the priority has no effect on the order.
void TestDispatcher::dispatch(Runnable runnable, Priority priority)
{
    if (priority == Priority::RealtimeAudio) {
        realtime_dispatch_refused();
    }
    std::lock_guard lock(mutex_);
    background_.push_back(std::move(runnable));
}

void TestDispatcher::dispatch_on_main_thread(Runnable runnable, Priority)
{
    std::lock_guard lock(mutex_);
    main_.push_back(std::move(runnable));
}

void TestDispatcher::dispatch_after(Duration delay, Runnable runnable)
{
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero, so the timer is due at the next tick. The sequence number
    // keeps keys unique; without it, `emplace` would discard a second runnable due at the same
    // instant.
    timers_.emplace(std::pair(now_ + std::max(delay, Duration::zero()), next_timer_++), std::move(runnable));
}

void TestDispatcher::spawn_realtime(std::move_only_function<void()> work)
{
    // A real-time thread is one more background runnable here.
    std::lock_guard lock(mutex_);
    // Reads `now_` directly, since `now()` would lock `mutex_` a second time.
    background_.push_back(Runnable::from_fn(std::move(work), now_));
}

Instant TestDispatcher::now()
{
    std::lock_guard lock(mutex_);
    return now_;
}

void TestDispatcher::release_due_timers_locked()
{
    // A timer due exactly now is released too. It joins the background queue and then competes in
    // the draw like other background work.
    while (!timers_.empty() && timers_.begin()->first.first <= now_) {
        auto node = timers_.extract(timers_.begin());
        background_.push_back(std::move(node.mapped()));
    }
}

// Expects `lock` to be held and returns with it held, though it is released while the runnable
// runs.
bool TestDispatcher::tick_locked(std::unique_lock<std::mutex>& lock, bool background_only)
{
    release_due_timers_locked();
    bool const main_ready = !background_only && !main_.empty();
    if (!main_ready && background_.empty()) {
        return false;
    }
    std::optional<Runnable> next;
    // Drawn only when something can run, so an idle tick does not shift the seed's sequence. With
    // two background runnables and main work ready, 0 and 1 pick background and 2 picks the front
    // of the main queue.
    std::size_t const choice = std::uniform_int_distribution<std::size_t>(0, background_.size())(rng_);
    if (main_ready && (choice == background_.size() || background_.empty())) {
        next.emplace(std::move(main_.front()));
        main_.pop_front();
    } else {
        // Without ready main work, a draw equal to the size is clamped to the last entry: with two
        // entries, 2 becomes 1.
        std::size_t const index = std::min(choice, background_.size() - 1);
        std::swap(background_[index], background_.back());
        next.emplace(std::move(background_.back()));
        background_.pop_back();
    }
    // The runnable may dispatch more work or read the clock, and both lock `mutex_`.
    lock.unlock();
    profiler::thread_timings();
    std::move(*next).run();
    profiler::save_task_timing();
    lock.lock();
    return true;
}

bool TestDispatcher::tick()
{
    std::unique_lock lock(mutex_);
    return tick_locked(lock, false);
}

// Does not return while runnables keep queueing others; the clock stays put meanwhile.
void TestDispatcher::run_until_parked()
{
    while (tick()) {
    }
}

void TestDispatcher::advance_clock(Duration duration)
{
    Instant target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + duration;
    }
    // Work at the current time runs before each clock step, so timers it sets are counted. From
    // 1s, advancing 5s with timers at 3s and 9s stops at 3s, then at 6s, leaving the 9s timer
    // pending.
    for (;;) {
        run_until_parked();
        std::lock_guard lock(mutex_);
        if (timers_.empty() || timers_.begin()->first.first > target) {
            // A runnable that parks may already have moved the clock past `target`; it must not go
            // back.
            now_ = std::max(now_, target);
            break;
        }
        now_ = std::max(now_, timers_.begin()->first.first);
    }
    run_until_parked();
}

bool TestDispatcher::park(Parker& parker, std::optional<Instant> deadline)
{
    // The parked thread is the test's only thread: while it waits, the background queues and
    // timers go on (on this thread), and the clock jumps to the next timer. Main-thread work waits.
    for (;;) {
        if (parker.try_take()) {
            return true;
        }
        std::unique_lock lock(mutex_);
        if (tick_locked(lock, true)) {
            continue;
        }
        if (!timers_.empty()) {
            Instant const next = timers_.begin()->first.first;
            // With a deadline of 4s, a timer at 3s moves the clock to 3s and the loop goes on; one
            // at 5s stays pending and the wait ends at 4s.
            if (!deadline || next <= *deadline) {
                now_ = std::max(now_, next);
                continue;
            }
        }
        if (!deadline) {
            util::fatal("blocked on a task that nothing left to run can wake");
        }
        now_ = std::max(now_, *deadline);
        lock.unlock();
        // One last look, so a wake-up that arrived since the check at the top still counts.
        return parker.try_take();
    }
}

std::size_t TestDispatcher::pending_main() const
{
    std::lock_guard lock(mutex_);
    return main_.size();
}

std::size_t TestDispatcher::pending_background() const
{
    std::lock_guard lock(mutex_);
    return background_.size();
}

// Includes timers already due that no tick has yet moved to the background queue.
std::size_t TestDispatcher::pending_timers() const
{
    std::lock_guard lock(mutex_);
    return timers_.size();
}

}  // namespace runtime
