// The allocator's arenas: bounded at start, trimmed once the writer pauses.

#include "orlith/arena_trim.h"

#include <malloc.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "orlith/log_target.h"
#include "util/log.h"
#include "vorn/input/keystroke_event.h"

namespace orlith::arena_trim {

namespace {

struct Typing {
    std::mutex mutex;
    vorn::Instant last_key{};
    // A wait for the pause is under way.
    bool waiting = false;
};

vorn::Task<void> trim_after_pause(std::shared_ptr<Typing> typing, vorn::BackgroundExecutor executor,
                                  std::function<void()> trim)
{
    for (;;) {
        vorn::Duration left{};
        {
            std::lock_guard lock(typing->mutex);
            vorn::Instant const now = executor.now();
            if (now >= typing->last_key + pause) {
                typing->waiting = false;
                break;
            }
            left = typing->last_key + pause - now;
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
    auto typing = std::make_shared<Typing>();
    app.intercept_keystrokes([typing, trim = std::move(trim)](vorn::KeystrokeEvent const&, vorn::Window&, vorn::App& app) {
           std::lock_guard lock(typing->mutex);
           typing->last_key = app.background_executor().now();
           if (!std::exchange(typing->waiting, true)) {
               app.background_executor()
                   .spawn_with_priority(vorn::Priority::Low, trim_after_pause(typing, app.background_executor(), trim))
                   .detach();
           }
           return true;
       })
        .detach();
}

}  // namespace orlith::arena_trim
