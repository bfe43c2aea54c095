// Running the writes of what this computer keeps one after another.

#include "orlith/keeping/in_order.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "vorn/app/app.h"

namespace orlith::keeping {

namespace {

// Runs queued writes one at a time on the background executor, in the order they were queued.
// `in_order` finds or creates the app's one SerialWriter and hands it the write; `keep` queues it
// and starts a drain only when none is running. The mutex guards both the queue and the flag.
class SerialWriter : public std::enable_shared_from_this<SerialWriter> {
public:
    void keep(vorn::App& app, std::move_only_function<void()> write)
    {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(write));
            // A drain is already running: it takes this write after the earlier ones.
            if (std::exchange(writing_, true)) {
                return;
            }
        }
        // The captured shared pointer keeps the writer alive until the drain ends, even if the
        // app's global goes first.
        app.background_executor().spawn([self = shared_from_this()]() -> vorn::Task<void> {
            self->drain();
            co_return;
        }).detach();
    }

private:
    void drain()
    {
        for (;;) {
            std::optional<std::move_only_function<void()>> next;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) {
                    // Cleared under the lock that found the queue empty. Otherwise a write queued
                    // in between would count on a drain that is about to stop.
                    writing_ = false;
                    return;
                }
                // Taken out under the lock but run after its release, so a slow write doesn't
                // block `keep`.
                next = std::move(pending_.front());
                pending_.pop_front();
            }
            (*next)();
        }
    }

    std::mutex mutex_;
    std::deque<std::move_only_function<void()>> pending_;
    bool writing_ = false;
};

struct Writer {
    std::shared_ptr<SerialWriter> writer = std::make_shared<SerialWriter>();
};

}  // namespace

void in_order(vorn::App& app, std::move_only_function<void()> write)
{
    if (!app.has_global<Writer>()) {
        app.set_global(Writer{});
    }
    app.global<Writer>().writer->keep(app, std::move(write));
}

}  // namespace orlith::keeping
