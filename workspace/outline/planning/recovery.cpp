// The planning run kept on this computer while it lasts.

#include "workspace/outline/planning/recovery.h"

#include <limits>

#include <fmt/format.h>

#include "util/json.h"
#include "util/json_record.h"
#include "util/log.h"
#include "workspace/outline/settings.h"

namespace util::json {

// Keeps a planning run's id and start time as JSON in the local store and decides whether a stored
// record can still be followed. The schema names the two fields that json() writes and
// KeptRun::read() expects. The store-level read() fetches the text, passes it through resumable()
// for the format, age and id checks, and removes a record that fails them. Times are milliseconds
// from now_ms().
template <>
struct Schema<workspace::outline::planning::recovery::KeptRun> {
    using R = workspace::outline::planning::recovery::KeptRun;
    static constexpr std::string_view name = "KeptRun";
    static constexpr auto fields = std::tuple{required("sessionId", &R::session_id), required("startedAt", &R::started_at)};
};

}  // namespace util::json

namespace workspace::outline::planning::recovery {

std::string KeptRun::json() const
{
    // The id is the service's, checked before it is kept: nothing in it can fail the text.
    util::json::Writer writer(util::json::Writer::BadText::replace);
    util::json::write_record(writer, *this);
    return *std::move(writer).finish();
}

// Malformed JSON and a wrong record shape both come back as message text, so callers handle one
// kind of error.
std::expected<KeptRun, std::string> KeptRun::read(std::string_view text)
{
    auto document = util::json::parse(text);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), text));
    }
    auto kept = util::json::read_record<KeptRun>(document->root(), {});
    if (!kept) {
        return std::unexpected(std::move(kept.error().message));
    }
    return std::move(*kept);
}

// Writing, removing and reading must all build the key here; a changed format would leave existing
// records unread.
std::string key(std::string_view user_id, std::string_view project_id)
{
    return fmt::format("orlith:scene-generation:v1:{}:{}", settings::urlencoding(user_id), settings::urlencoding(project_id));
}

// The first test guards the unsigned subtraction: a start of 5000 at time 4000 would otherwise
// wrap to a huge age. An age of exactly 7200000 ms is still accepted, 7200001 is not.
bool expired(std::uint64_t started_at, std::uint64_t now_ms) { return now_ms < started_at || now_ms - started_at > age_limit_ms; }

namespace {

std::optional<Resumable> resumable(std::string_view text, std::uint64_t now_ms)
{
    auto kept = KeptRun::read(text);
    if (!kept) {
        util::log::info(log_target, "the kept planning run could not be read: {}", kept.error());
        return std::nullopt;
    }
    if (expired(kept->started_at, now_ms)) {
        return std::nullopt;
    }
    auto parsed = realtime::tessaline::SceneSession::parse(kept->session_id);
    if (!parsed) {
        return std::nullopt;
    }
    // The original start time travels along, so re-attaching does not renew the run's age limit.
    return Resumable{std::move(*parsed), kept->started_at};
}

}  // namespace

std::optional<realtime::tessaline::SceneSession> session(std::string_view text, std::uint64_t now_ms)
{
    auto found = resumable(text, now_ms);
    if (!found) {
        return std::nullopt;
    }
    return std::move(found->session);
}

std::optional<Resumable> read(local::LocalStore const& store, std::string const& key, std::uint64_t now_ms)
{
    auto value = store.setting(key);
    // A failing store proves nothing about the record, so it is left in place for a later read.
    if (!value) {
        util::log::warn(log_target, "the kept planning run could not be read: {}", value.error());
        return std::nullopt;
    }
    if (!*value) {
        return std::nullopt;
    }
    if (auto found = resumable(**value, now_ms)) {
        return found;
    }
    if (auto forgotten = store.forget_setting(key); !forgotten) {
        util::log::warn(log_target, "the expired planning run could not be forgotten: {}", forgotten.error());
    }
    return std::nullopt;
}

std::uint64_t now_ms(std::chrono::system_clock::time_point now)
{
    auto const since = now.time_since_epoch();
    if (since.count() < 0) {
        return 0;
    }
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto const millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds);
    auto const whole = static_cast<std::uint64_t>(seconds.count());
    // Tests before multiplying, because the overflow would otherwise wrap silently. For 1.234 s,
    // whole is 1 and millis 234, giving 1 * 1000 + 234 = 1234.
    if (whole > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(millis.count())) / 1000) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return whole * 1000 + static_cast<std::uint64_t>(millis.count());
}

}  // namespace workspace::outline::planning::recovery
