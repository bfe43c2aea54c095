// The allocator's arenas: bounded at start, trimmed once the input pauses.

#include "orlith/arena_trim.h"

#include <malloc.h>

#include <memory>
#include <mutex>
#include <utility>

#include "orlith/log_target.h"
#include "util/log.h"

namespace orlith::arena_trim {

namespace {

struct Activity {
    std::mutex mutex;
    vorn::Instant last_input{};
    // A watch over the pause is under way.
    bool waiting = false;
};

void trim_timed(Allocator const& allocator)
{
    auto const started = std::chrono::steady_clock::now();
    allocator.trim();
    util::log::debug(log_target, "the allocator's free memory went back to the system in {} us",
                     std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
}

vorn::Task<void> trim_while_paused(std::shared_ptr<Activity> activity, vorn::BackgroundExecutor executor,
                                   Allocator allocator)
{
    for (;;) {
        vorn::Instant paused_since{};
        for (;;) {
            vorn::Duration left{};
            {
                std::lock_guard lock(activity->mutex);
                vorn::Instant const now = executor.now();
                if (now >= activity->last_input + pause) {
                    paused_since = activity->last_input;
                    break;
                }
                left = activity->last_input + pause - now;
            }
            co_await executor.timer(left);
        }
        trim_timed(allocator);
        // What the input set going (checks of the text, loads, layouts far out of view let go)
        // goes on freeing for a while after the last event.
        bool input_came = false;
        for (int look = 0; look < later_looks && !input_came; ++look) {
            co_await executor.timer(pause);
            {
                std::lock_guard lock(activity->mutex);
                input_came = activity->last_input != paused_since;
            }
            if (!input_came && allocator.kept() >= worth_trimming) {
                trim_timed(allocator);
            }
        }
        std::lock_guard lock(activity->mutex);
        if (activity->last_input == paused_since) {
            activity->waiting = false;
            co_return;
        }
    }
}

}  // namespace

void limit_arenas()
{
    // Before the log starts: a limit glibc refuses only leaves the arenas as they were.
    ::mallopt(M_ARENA_MAX, arenas);
}

void init(vorn::App& app)
{
    init(app, Allocator{[] { return ::mallinfo2().fordblks; }, [] { ::malloc_trim(0); }});
}

void init(vorn::App& app, Allocator allocator)
{
    auto activity = std::make_shared<Activity>();
    app.on_input([activity, allocator = std::move(allocator)](vorn::App& app) {
           std::lock_guard lock(activity->mutex);
           activity->last_input = app.background_executor().now();
           if (!std::exchange(activity->waiting, true)) {
               app.background_executor()
                   .spawn_with_priority(vorn::Priority::Low, trim_while_paused(activity, app.background_executor(), allocator))
                   .detach();
           }
           return true;
       })
        .detach();
}

}  // namespace orlith::arena_trim
