#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "api/error.h"
#include "util/error.h"

// Everything that can go wrong between the application and the identity service, each with a
// sentence for the writer.
namespace auth {

// GCC 12 warns, once the move of an `expected<void, AuthError>` holding success is inlined, that the
// error's kind may be read unset; the move reads the error only when there is one. The warning is
// silenced for this class's implicit members alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
class AuthError {
public:
    enum class Kind {
        InvalidCredentials,
        EmailNotVerified,
        AccountExists,
        WeakPassword,
        AccountDisabled,
        TooManyAttempts,
        SessionEnded,
        Rejected,
        Transport,
        Decode,
    };

    // One of the variants that hold nothing.
    AuthError(Kind kind) : kind_(kind) {}  // NOLINT: lets `AuthError::Kind::SessionEnded` stand for the error
    static AuthError rejected(std::string code);
    static AuthError transport(api::HttpError error);
    static AuthError decode(api::DecodeError error);

    Kind kind() const { return kind_; }
    // The service's code of a `Rejected` error; empty for the others.
    std::string const& code() const { return detail_; }

    // The display text, the error's own words for the writer.
    std::string message() const;
    // The underlying cause of `Transport` and `Decode`: the HTTP client's or the JSON reader's
    // message.
    std::optional<std::string> source() const;
    // The display text with its cause behind it, for log lines.
    util::Error to_error() const;
    // `Rejected { code: "X" }`, `Transport(HttpError ...)`, `SessionEnded`.
    std::string debug() const;

    friend bool operator==(AuthError const& error, Kind kind) { return error.kind_ == kind; }
    friend bool operator==(AuthError const&, AuthError const&) = default;

private:
    AuthError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_ = Kind::Decode;
    std::string detail_;  // the code, or the inner error's message
    std::optional<api::HttpError::Kind> transport_kind_;
};
#pragma GCC diagnostic pop

// Reads a refusal of the identity service (the body of a reply whose status is not a success) into
// the error it means. Never fails: a body that is not the service's error envelope is `Decode`.
AuthError refusal(std::string_view body);

// A URL that `Firebase::with_endpoints` refused.
struct InvalidEndpoint {
    std::string url;

    std::string debug() const { return fmt::format("InvalidEndpoint({:?})", url); }
};

}  // namespace auth

template <>
struct fmt::formatter<auth::AuthError> : fmt::formatter<std::string_view> {
    auto format(auth::AuthError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
