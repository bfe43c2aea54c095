// The companion's reads of this computer's settings, and its writes, in order.

#include "companion/kept_settings.h"

#include "util/log.h"

namespace workspace::vael::kept_settings {

std::shared_ptr<Writes> make(Keep keep)
{
    auto writes = std::make_shared<Writes>(std::move(keep));
    writes->self_ = writes;
    return writes;
}

void Writes::keep(std::string key, std::string value, std::string_view target, std::string_view failure, vorn::App& app)
{
    pending_.push_back(Write{std::move(key), std::move(value), std::string(target), std::string(failure)});
    if (std::exchange(draining_, true)) {
        return;
    }
    // The queue outlives the companion: a choice made just before it goes is still kept.
    app.to_async().spawn([writes = self_.lock()](vorn::AsyncApp async) { return drain(writes, async); }).detach();
}

vorn::Task<void> Writes::drain(std::shared_ptr<Writes> writes, vorn::AsyncApp app)
{
    while (!writes->pending_.empty()) {
        Write write = std::move(writes->pending_.front());
        writes->pending_.pop_front();
        // A write blocks on the file, so it never runs on the main thread.
        auto job = app.background_executor().spawn(
            [keep = writes->keep_, key = write.key, value = write.value]() -> vorn::Task<std::expected<void, std::string>> {
                co_return keep(key, value);
            });
        auto kept = co_await std::move(job);
        if (!kept) {
            util::log::warn(write.target, fmt::runtime(write.failure), kept.error());
        }
    }
    writes->draining_ = false;
}

}  // namespace workspace::vael::kept_settings
