#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "util/error.h"

// An Access pass: the token Access handed over, the instant it lapses (its "exp" claim) and the
// cookie header value every request to the guarded deployment carries. The signature is Access's
// to check; the application only reads when the pass lapses.
namespace access_proxy::pass {

using Instant = std::chrono::sys_seconds;

// The ways a token fails to become a pass.
struct PassError {
    enum class Kind { NoClaims, Encoding, Claims, Expiry, Cookie };
    Kind kind;
    std::optional<std::string> source;

    std::string message() const;
    // The text with its cause behind it.
    util::Error to_error() const;
};

// The token's claims as far as the pass reads them.
struct Claims {
    std::int64_t exp = 0;
};

class Pass {
public:
    [[nodiscard]] static std::expected<Pass, PassError> create(std::string token);

    std::string const& token() const { return *token_; }
    Instant expires_at() const { return expires_at_; }
    // "CF_Authorization=" and the token, built once and shared by every request.
    std::shared_ptr<std::string const> const& cookie() const { return cookie_; }

    // True exactly while `now` is earlier than the lapse instant.
    bool lets_through(std::chrono::system_clock::time_point now) const { return now < expires_at_; }

private:
    Pass(std::string token, Instant expires_at, std::string cookie)
        : token_(std::make_shared<std::string const>(std::move(token))),
          expires_at_(expires_at),
          cookie_(std::make_shared<std::string const>(std::move(cookie)))
    {
    }

    std::shared_ptr<std::string const> token_;
    Instant expires_at_;
    std::shared_ptr<std::string const> cookie_;
};

// Reads the claims JSON (an object with other members ignored, or a one-element array).
[[nodiscard]] std::expected<Claims, std::string> read_claims(std::string_view json);

}  // namespace access_proxy::pass

template <>
struct fmt::formatter<access_proxy::pass::PassError> : fmt::formatter<std::string_view> {
    auto format(access_proxy::pass::PassError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
