#pragma once

#include <expected>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "api/error.h"
#include "auth/error.h"

// How a service call fails, apart from the connection that runs it, so that a
// header naming the outcome of a call need not reach the client and the session behind it.
namespace connection {

class RequestError {
public:
    enum class Kind { Auth, Api, Stopped };

    static RequestError auth(auth::AuthError error) { return RequestError(std::move(error)); }
    static RequestError api(api::ApiError error) { return RequestError(std::move(error)); }
    static RequestError stopped() { return RequestError(std::monostate{}); }

    Kind kind() const;
    auth::AuthError const* auth_error() const { return std::get_if<auth::AuthError>(&cause_); }
    api::ApiError const* api_error() const { return std::get_if<api::ApiError>(&cause_); }
    // True when the writer has to sign in again.
    bool session_ended() const;

    // The sentence shown where the operation started; a refusal's own message when it has one.
    std::string message() const;
    // The text for log lines: as `message`, but a refusal always shows its status, code and
    // request id.
    std::string display() const;

private:
    explicit RequestError(std::variant<std::monostate, auth::AuthError, api::ApiError> cause) : cause_(std::move(cause)) {}
    std::variant<std::monostate, auth::AuthError, api::ApiError> cause_;
};

template <typename T>
using RequestResult = std::expected<T, RequestError>;

}  // namespace connection

template <>
struct fmt::formatter<connection::RequestError> : fmt::formatter<std::string_view> {
    auto format(connection::RequestError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.display(), ctx);
    }
};
