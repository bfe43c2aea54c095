// Why an opening of the realtime socket failed.

#include "realtime/link/open_error.h"

#include <boost/beast/http/status.hpp>
#include <fmt/format.h>

namespace realtime::link {

namespace {

std::string status_line(std::uint16_t status)
{
    // Beast gives a placeholder for a code it has no phrase for, which is replaced by this
    // clause's own wording: 403 gives "403 Forbidden", 799 gives "799 <unknown status code>".
    auto reason = boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(status));
    if (reason.empty() || reason == "<unknown-status>") {
        return fmt::format("{} <unknown status code>", status);
    }
    return fmt::format("{} {}", status, std::string_view(reason.data(), reason.size()));
}

}  // namespace

std::optional<std::uint16_t> OpenError::status() const
{
    if (auto const* status = std::get_if<std::uint16_t>(&cause_)) {
        return *status;
    }
    return std::nullopt;
}

std::string OpenError::text() const
{
    switch (kind_) {
    case Kind::NoIdToken: return "no ID token";
    case Kind::NoGrant: return "no grant was issued";
    case Kind::Unanswered: return "the handshake was not answered";
    // The dereference relies on declined() being the one factory for this kind, and it always
    // stores a status. Likewise incomplete() always stores the Phrase read below.
    case Kind::Declined: return fmt::format("the service refused the handshake (HTTP {})", status_line(*status()));
    case Kind::Incomplete:
        return fmt::format("the service answered the handshake without {}", std::get<Phrase>(cause_).what);
    case Kind::SocketFailed: return "the socket failed before the service acknowledged it";
    case Kind::Unacknowledged: return "the service did not acknowledge the connection";
    case Kind::TimedOut: return "the connection did not open in time";
    }
    return {};
}

util::Error OpenError::to_error() const
{
    util::Error top(text());
    // At most one of these three checks can match, since the variant holds a single cause.
    if (auto const* token = token_error()) {
        return util::Error::wrap(util::Error(token->text), text());
    }
    if (auto const* api = api_error()) {
        return util::Error::wrap(api->to_error(), text());
    }
    // A plain string is the cause of Unanswered and SocketFailed. Phrase is a type of its own so
    // that Incomplete, whose text already contains the phrase, does not match here and repeat it
    // as a cause.
    if (auto const* source = std::get_if<std::string>(&cause_)) {
        return util::Error::wrap(util::Error(*source), text());
    }
    return top;
}

}  // namespace realtime::link
