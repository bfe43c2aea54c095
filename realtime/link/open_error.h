#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/error.h"
#include "api/token_source.h"
#include "util/error.h"

namespace realtime::link {

// Why an opening of the realtime socket failed. The text is a lower-case clause; the variants that
// carry a cause hand it on through the error chain.
class OpenError {
public:
    enum class Kind { NoIdToken, NoGrant, Unanswered, Declined, Incomplete, SocketFailed, Unacknowledged, TimedOut };

    static OpenError no_id_token(api::TokenError error) { return OpenError(Kind::NoIdToken, std::move(error)); }
    static OpenError no_grant(api::ApiError error) { return OpenError(Kind::NoGrant, std::move(error)); }
    // The HTTP client's error.
    static OpenError unanswered(std::string error) { return OpenError(Kind::Unanswered, std::move(error)); }
    static OpenError declined(std::uint16_t status) { return OpenError(Kind::Declined, status); }
    // `what` is "the key's acceptance" or "the application subprotocol".
    static OpenError incomplete(std::string what) { return OpenError(Kind::Incomplete, Phrase{std::move(what)}); }
    // The WebSocket layer's error.
    static OpenError socket_failed(std::string error) { return OpenError(Kind::SocketFailed, std::move(error)); }
    static OpenError unacknowledged() { return OpenError(Kind::Unacknowledged, std::monostate{}); }
    static OpenError timed_out() { return OpenError(Kind::TimedOut, std::monostate{}); }

    Kind kind() const { return kind_; }
    api::TokenError const* token_error() const { return std::get_if<api::TokenError>(&cause_); }
    api::ApiError const* api_error() const { return std::get_if<api::ApiError>(&cause_); }
    std::optional<std::uint16_t> status() const;

    std::string text() const;
    // The text with the chain of causes beneath it.
    util::Error to_error() const;

private:
    struct Phrase {
        std::string what;
    };
    using Cause = std::variant<std::monostate, api::TokenError, api::ApiError, std::string, std::uint16_t, Phrase>;

    OpenError(Kind kind, Cause cause) : kind_(kind), cause_(std::move(cause)) {}

    Kind kind_;
    Cause cause_;
};

}  // namespace realtime::link
