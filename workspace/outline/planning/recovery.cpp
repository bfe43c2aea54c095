// The planning run kept on this computer while it lasts.

#include "workspace/outline/planning/recovery.h"

#include <limits>

#include <fmt/format.h>

#include "util/json.h"
#include "util/log.h"
#include "workspace/outline/settings.h"

namespace workspace::outline::planning::recovery {

std::string KeptRun::json() const
{
    std::string out = "{\"sessionId\":";
    util::json::write_string(out, session_id);
    out += fmt::format(",\"startedAt\":{}}}", started_at);
    return out;
}

std::expected<KeptRun, std::string> KeptRun::read(std::string_view text)
{
    auto document = util::json::parse(text);
    if (!document) {
        return std::unexpected(util::json::message(document.error(), text));
    }
    util::json::Value const& root = document->root();
    std::optional<std::string> id;
    std::optional<std::uint64_t> started;
    auto take_id = [&](util::json::Value const& value) -> std::expected<void, std::string> {
        if (!value.is(util::json::Value::Type::String)) {
            return std::unexpected(std::string("sessionId is not a string"));
        }
        id = std::string(value.text);
        return {};
    };
    auto take_started = [&](util::json::Value const& value) -> std::expected<void, std::string> {
        auto const number = value.is(util::json::Value::Type::Number) ? value.as_unsigned() : std::nullopt;
        if (!number) {
            return std::unexpected(std::string("startedAt is not an unsigned 64-bit integer"));
        }
        started = *number;
        return {};
    };
    if (root.is(util::json::Value::Type::Array)) {
        if (root.items.size() != 2) {
            return std::unexpected(fmt::format("expected 2 elements, found {}", root.items.size()));
        }
        if (auto taken = take_id(root.items[0]); !taken) {
            return std::unexpected(taken.error());
        }
        if (auto taken = take_started(root.items[1]); !taken) {
            return std::unexpected(taken.error());
        }
        return KeptRun{std::move(*id), *started};
    }
    if (!root.is(util::json::Value::Type::Object)) {
        return std::unexpected(std::string("expected an object or an array"));
    }
    for (auto const& member : root.members) {
        bool const is_id = member.key == "sessionId";
        bool const is_started = member.key == "startedAt";
        if (!is_id && !is_started) {
            continue;
        }
        if ((is_id && id) || (is_started && started)) {
            return std::unexpected(fmt::format("duplicate field `{}`", member.key));
        }
        auto taken = is_id ? take_id(member.value) : take_started(member.value);
        if (!taken) {
            return std::unexpected(taken.error());
        }
    }
    if (!id) {
        return std::unexpected(std::string("missing field `sessionId`"));
    }
    if (!started) {
        return std::unexpected(std::string("missing field `startedAt`"));
    }
    return KeptRun{std::move(*id), *started};
}

std::string key(std::string_view user_id, std::string_view project_id)
{
    return fmt::format("orlith:scene-generation:v1:{}:{}", settings::urlencoding(user_id), settings::urlencoding(project_id));
}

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
    if (whole > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(millis.count())) / 1000) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return whole * 1000 + static_cast<std::uint64_t>(millis.count());
}

}  // namespace workspace::outline::planning::recovery
