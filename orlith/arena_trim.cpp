// The allocator's arenas: bounded at start, trimmed once the input pauses.

#include "orlith/arena_trim.h"

#include <malloc.h>

#include <functional>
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
    // A wait for the pause is under way.
    bool waiting = false;
};

vorn::Task<void> trim_after_pause(std::shared_ptr<Activity> activity, vorn::BackgroundExecutor executor,
                                  std::function<void()> trim)
{
    for (;;) {
        vorn::Duration left{};
        {
            std::lock_guard lock(activity->mutex);
            vorn::Instant const now = executor.now();
            if (now >= activity->last_input + pause) {
                activity->waiting = false;
                break;
            }
            left = activity->last_input + pause - now;
        }
        co_await executor.timer(left);
    }
    auto const started = std::chrono::steady_clock::now();
    trim();
    util::log::debug(log_target, "the allocator's free memory went back to the system in {} us",
                     std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace

void limit_arenas()
{
    // Before the log starts: a limit glibc refuses only leaves the arenas as they were.
    ::mallopt(M_ARENA_MAX, arenas);
}

void init(vorn::App& app)
{
    init(app, [] { ::malloc_trim(0); });
}

void init(vorn::App& app, std::function<void()> trim)
{
    auto activity = std::make_shared<Activity>();
    app.on_input([activity, trim = std::move(trim)](vorn::App& app) {
           std::lock_guard lock(activity->mutex);
           activity->last_input = app.background_executor().now();
           if (!std::exchange(activity->waiting, true)) {
               app.background_executor()
                   .spawn_with_priority(vorn::Priority::Low, trim_after_pause(activity, app.background_executor(), trim))
                   .detach();
           }
           return true;
       })
        .detach();
}

}  // namespace orlith::arena_trim
