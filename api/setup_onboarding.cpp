#include "api/setup_onboarding.h"

#include <array>
#include <charconv>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::setup_onboarding {

namespace {

constexpr std::array<std::pair<std::string_view, EntrySource>, 2> entry_sources{{
    {"joined", EntrySource::Joined},
    {"invited", EntrySource::Invited},
}};

std::string_view word(EntrySource source) { return source == EntrySource::Joined ? "joined" : "invited"; }

bool digits(std::string_view text, std::size_t at, std::size_t count, int& out)
{
    if (at + count > text.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<Timestamp> parse_timestamp(std::string_view text)
{
    // date-time = full-date "T" partial-time time-offset
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
        !digits(text, 11, 2, hour) || text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' ||
        !digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::chrono::year_month_day const date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::chrono::microseconds fraction{0};
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::size_t const start = at;
        std::int64_t micros = 0;
        int scale = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (scale < 6) {
                micros = micros * 10 + (text[at] - '0');
                ++scale;
            }
            ++at;
        }
        if (at == start) {
            return std::nullopt;
        }
        for (; scale < 6; ++scale) {
            micros *= 10;
        }
        fraction = std::chrono::microseconds(micros);
    }
    std::chrono::minutes offset{0};
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offset_hours = 0, offset_minutes = 0;
        if (!digits(text, at + 1, 2, offset_hours) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !digits(text, at + 4, 2, offset_minutes) || offset_hours > 23 || offset_minutes > 59) {
            return std::nullopt;
        }
        offset = std::chrono::hours(offset_hours) + std::chrono::minutes(offset_minutes);
        if (text[at] == '-') {
            offset = -offset;
        }
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    // A leap second counts as the last second of its minute.
    auto const instant = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                         std::chrono::seconds(std::min(second, 59)) + fraction - offset;
    return Timestamp{std::string(text), std::chrono::time_point_cast<std::chrono::microseconds>(instant)};
}

SetupOnboardingUpdate SetupOnboardingUpdate::of_entry(Entry entry)
{
    if (entry.source == EntrySource::Joined) {
        entry.inviter_user_id.reset();
        entry.inviter_name.reset();
    }
    SetupOnboardingUpdate update;
    update.entry = std::move(entry);
    return update;
}

SetupOnboardingUpdate SetupOnboardingUpdate::completion(Entry entry, std::string writing_type, std::string help_area)
{
    SetupOnboardingUpdate update = of_entry(std::move(entry));
    update.writing_type = std::move(writing_type);
    update.help_area = std::move(help_area);
    update.completed = true;
    return update;
}

}  // namespace api::setup_onboarding

namespace api::json {

template <>
struct Read<setup_onboarding::EntrySource> {
    static std::expected<setup_onboarding::EntrySource, DecodeError> read(Value const& value)
    {
        return read_word(value, Words<setup_onboarding::EntrySource>(setup_onboarding::entry_sources));
    }
};

template <>
struct Read<setup_onboarding::Timestamp> {
    static std::expected<setup_onboarding::Timestamp, DecodeError> read(Value const& value)
    {
        if (!value.is_string()) {
            return std::unexpected(invalid_type(value, "an RFC 3339 format string"));
        }
        auto timestamp = setup_onboarding::parse_timestamp(value.get_ref<std::string const&>());
        if (!timestamp) {
            return std::unexpected(DecodeError{"input is out of range or not an RFC 3339 date-time"});
        }
        return std::move(*timestamp);
    }
};

template <>
struct Read<setup_onboarding::SetupOnboarding> {
    static std::expected<setup_onboarding::SetupOnboarding, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct SetupOnboarding");
        setup_onboarding::SetupOnboarding record{
            .entry_source = fields.required<setup_onboarding::EntrySource>("entry_source"),
            .inviter_user_id = fields.optional<std::string>("inviter_user_id"),
            .inviter_name = fields.optional<std::string>("inviter_name"),
            .completed_at = fields.optional<setup_onboarding::Timestamp>("completed_at"),
        };
        return fields.finish(std::move(record));
    }
};

template <>
struct Read<setup_onboarding::SetupOnboardingReply> {
    static std::expected<setup_onboarding::SetupOnboardingReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct SetupOnboardingReply");
        setup_onboarding::SetupOnboardingReply reply{
            .onboarding = fields.optional<setup_onboarding::SetupOnboarding>("onboarding"),
        };
        return fields.finish(std::move(reply));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<setup_onboarding::SetupOnboardingReply> decode<setup_onboarding::SetupOnboardingReply>(
    std::uint16_t, std::string_view);

namespace {

json::Value optional_text(std::optional<std::string> const& text)
{
    return text ? json::Value(*text) : json::Value(nullptr);
}

json::Value update_body(setup_onboarding::SetupOnboardingUpdate const& update)
{
    json::Value body = json::Value::object();
    if (update.entry) {
        body["entry_source"] = setup_onboarding::word(update.entry->source);
        body["inviter_name"] = optional_text(update.entry->inviter_name);
        body["inviter_user_id"] = optional_text(update.entry->inviter_user_id);
    }
    if (update.birth_date) {
        auto const& date = *update.birth_date;
        body["birth_date"] = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                                         static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    }
    if (update.writing_type) {
        body["writing_type"] = *update.writing_type;
    }
    if (update.help_area) {
        body["help_area"] = *update.help_area;
    }
    if (update.completed) {
        body["completed"] = *update.completed;
    }
    return body;
}

}  // namespace

ApiCall<std::optional<setup_onboarding::SetupOnboarding>> Client::setup_onboarding(std::string_view token) const
{
    using Reply = setup_onboarding::SetupOnboardingReply;
    return send<Reply>(Request(Method::Get, endpoint({"me", "setup-onboarding"})), token)
        .map([](ApiResult<Reply> reply) -> ApiResult<std::optional<setup_onboarding::SetupOnboarding>> {
            ORLITH_TRY(reply);
            return std::move(reply->onboarding);
        });
}

ApiCall<setup_onboarding::SetupOnboarding> Client::update_setup_onboarding(
    std::string_view token, setup_onboarding::SetupOnboardingUpdate const& update) const
{
    using Reply = setup_onboarding::SetupOnboardingReply;
    Request request(Method::Patch, endpoint({"me", "setup-onboarding"}));
    with_json(request, update_body(update));
    return send<Reply>(std::move(request), token).map([](ApiResult<Reply> reply) -> ApiResult<setup_onboarding::SetupOnboarding> {
        ORLITH_TRY(reply);
        if (!reply->onboarding) {
            return std::unexpected(ApiError::decode(DecodeError{"the reply holds no setup onboarding"}));
        }
        return std::move(*reply->onboarding);
    });
}

}  // namespace api
