#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/error.h"

// The records of a sign-in: the live identity session and the part of it kept between runs.
namespace auth {

// A UTC instant with nanosecond precision.
using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

struct StoredSession {
    std::string user_id;
    std::optional<std::string> email;
    std::string refresh_token;

    // Compact JSON, members "user_id", "email" (null without one) and "refresh_token" in that
    // order. Cannot fail: the record holds only strings.
    std::string to_bytes() const;
    // Also takes the members in any order with others skipped, a missing "email", surrounding
    // white space, and the array form [user id, e-mail, refresh token].
    [[nodiscard]] static std::expected<StoredSession, api::DecodeError> from_bytes(std::string_view bytes);

    friend bool operator==(StoredSession const&, StoredSession const&) = default;
};

struct Session {
    std::string user_id;
    std::string id_token;
    std::string refresh_token;
    std::optional<std::string> email;
    Instant expires_at;

    // True when the token lapses at most `within` after `now` (already lapsed included).
    bool expires_within(std::chrono::nanoseconds within, Instant now) const { return expires_at - now <= within; }
    StoredSession stored() const { return {user_id, email, refresh_token}; }
};

// The instant `seconds` after `now`, or none when it falls outside what `Instant` holds.
std::optional<Instant> after(Instant now, std::int64_t seconds);

// Reads a lifetime of the identity service: a JSON string holding a signed decimal integer (at most
// one "+" or "-", then digits only). Defined with the JSON reader in "auth/reads.h".
struct Seconds {
    std::int64_t count = 0;
};

}  // namespace auth
