// The kept part of a sign-in written to bytes and read back.

#include "auth/session.h"

#include <charconv>
#include <limits>
#include <tuple>

#include "api/json/reader.h"
#include "api/json/record.h"
#include "auth/reads.h"

namespace auth {

std::optional<Instant> after(Instant now, std::int64_t seconds)
{
    // Nanoseconds since 1970 in 64 bits reach only the years 1677 to 2262; a lifetime that leaves
    // that range is not one a real token has.
    constexpr std::int64_t per_second = 1'000'000'000;
    std::int64_t const limit = std::numeric_limits<std::int64_t>::max() / per_second;
    if (seconds > limit || seconds < -limit) {
        return std::nullopt;
    }
    std::int64_t nanoseconds = 0;
    if (__builtin_add_overflow(now.time_since_epoch().count(), seconds * per_second, &nanoseconds)) {
        return std::nullopt;
    }
    return Instant(std::chrono::nanoseconds(nanoseconds));
}

std::expected<Seconds, api::DecodeError> seconds(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::unexpected(api::DecodeError{"cannot parse integer from empty string"});
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::unexpected(api::DecodeError{"invalid digit found in string"});
        }
    }
    // from_chars takes "-" but not "+".
    std::string_view const number = text.front() == '+' ? text.substr(1) : text;
    std::int64_t count = 0;
    auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::unexpected(api::DecodeError{text.front() == '-' ? "number too small to fit in target type"
                                                                    : "number too large to fit in target type"});
    }
    return Seconds{count};
}

}  // namespace auth

// Written whole: an e-mail it does not have is null.
template <>
struct api::json::Schema<auth::StoredSession> {
    using R = auth::StoredSession;
    static constexpr std::string_view name = "StoredSession";
    static constexpr auto fields =
        std::tuple{required("user_id", &R::user_id), optional("email", &R::email), required("refresh_token", &R::refresh_token)};
    static constexpr bool whole = true;
};

namespace auth {

std::string StoredSession::to_bytes() const
{
    // The texts come from the identity service's JSON or the keychain's, so they are UTF-8; a
    // byte that is not is written as U+FFFD rather than stopping the write, and with only texts
    // to write nothing else can fail it.
    api::json::Writer writer(api::json::Writer::BadText::replace);
    api::json::write_record(writer, *this);
    return std::move(writer).finish().value_or(std::string());
}

std::expected<StoredSession, api::DecodeError> StoredSession::from_bytes(std::string_view bytes)
{
    return read_body<StoredSession>(bytes);
}

}  // namespace auth
