// The companion's reads of this computer's settings, and its writes, in order.

#include "workspace/vael/kept_settings.h"

#include "util/log.h"
#include "workspace/local/background.h"
#include "workspace/local/local_store.h"

namespace workspace::vael::kept_settings {

// Turns the store into two plain-string interfaces: a blocking read function, and a queue that
// writes on the background executor. Queueing a write starts a drain task unless one is running,
// and that task takes entries from the front one at a time until none are left. The `draining_`
// flag keeps it to a single task, which is what preserves the order.
Read reading(local::LocalStore const& store)
{
    return [store](std::string_view key) -> std::expected<std::optional<std::string>, std::string> {
        auto kept = store.setting(key);
        if (!kept) {
            return std::unexpected(kept.error().message());
        }
        return std::move(*kept);
    };
}

// `keep` locks `self_` to give the drain task shared ownership, so the queue has to be made here.
// The pointer is weak, as a shared one would keep the object alive forever.
std::shared_ptr<Writes> make(local::LocalStore const& store)
{
    auto writes = std::make_shared<Writes>([store](std::string const& key, std::string const& value) -> std::expected<void, std::string> {
        auto kept = store.keep_setting(key, value);
        if (!kept) {
            return std::unexpected(kept.error().message());
        }
        return {};
    });
    writes->self_ = writes;
    return writes;
}

void Writes::keep(std::string key, std::string value, std::string_view target, std::string_view failure, vorn::App& app)
{
    pending_.push_back(Write{std::move(key), std::move(value), std::string(target), std::string(failure)});
    // The exchange returns the old value: if a drain is already running, it will reach the new
    // entry by itself.
    if (std::exchange(draining_, true)) {
        return;
    }
    // The queue outlives the companion: a choice made just before it goes is still kept.
    app.to_async().spawn([writes = self_.lock()](vorn::AsyncApp async) { return drain(writes, async); }).detach();
}

vorn::Task<void> Writes::drain(std::shared_ptr<Writes> writes, vorn::AsyncApp app)
{
    while (!writes->pending_.empty()) {
        // Moved out before the await, because `keep` may add to the queue while this task is
        // suspended.
        Write write = std::move(writes->pending_.front());
        writes->pending_.pop_front();
        auto job = local::in_background(app.background_executor(), [keep = writes->keep_, key = write.key, value = write.value] {
            return keep(key, value);
        });
        auto kept = co_await std::move(job);
        // A failed write is logged and dropped, and the loop goes on, so one bad entry does not
        // hold up the rest. `failure` is a format string that takes the reason.
        if (!kept) {
            util::log::warn(write.target, fmt::runtime(write.failure), kept.error());
        }
    }
    // No await lies between finding the queue empty and this line, so no entry queued meanwhile is
    // left without a drain.
    writes->draining_ = false;
}

}  // namespace workspace::vael::kept_settings
