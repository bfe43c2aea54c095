#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

// A refused REST call: the reply's status and, when its body held the service's error envelope
// {"error": {"code", "message", "request_id"}}, those three texts.
namespace api::rejection {

// What a general REST refusal means to the caller.
enum class Reason {
    AuthenticationFailed,
    NotFound,
    PageChanged,
    PageLive,
    InvalidPageContent,
    Unavailable,
    Other,
};

struct Rejection {
    std::uint16_t status = 0;
    std::optional<std::string> code;
    std::optional<std::string> message;
    std::optional<std::string> request_id;

    // Never fails: a body that is not the envelope (an HTML page from a proxy, nothing, another
    // shape) only leaves the three texts absent. The envelope is read whole or not at all.
    static Rejection from_response(std::uint16_t status, std::string_view body);

    // The code decides when it is one this version knows (compared byte for byte); otherwise the
    // status does.
    Reason reason() const;

    // "Orlith refused the request (HTTP 404, not_found, request req_1)"; the service's sentence is
    // not part of it.
    std::string display() const;
    std::string debug() const;

    friend bool operator==(Rejection const&, Rejection const&) = default;
};

std::string_view reason_name(Reason reason);

}  // namespace api::rejection

namespace api {
using rejection::Rejection;
}

template <>
struct fmt::formatter<api::rejection::Rejection> : fmt::formatter<std::string_view> {
    auto format(api::rejection::Rejection const& rejection, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(rejection.display(), ctx);
    }
};
