// The messages of the client's errors.

#include "api/error.h"

namespace api {

// A rejection supplies its own text, while the other two kinds give a fixed sentence and leave the
// detail to source(). The switch has no default, so a new kind needs a case here.
std::string ApiError::message() const
{
    switch (kind()) {
    case Kind::Rejected:
        return rejection()->display();
    case Kind::Transport:
        return "Orlith could not be reached";
    case Kind::Decode:
        return "Orlith sent a response this version cannot read";
    }
    return {};
}

// A rejection has no source, because its content is already in message().
std::optional<std::string> ApiError::source() const
{
    if (auto const* error = transport_error()) {
        return error->message;
    }
    if (auto const* error = decode_error()) {
        return error->message;
    }
    return std::nullopt;
}

util::Error ApiError::to_error() const
{
    // The cause goes in first and the readable message is put around it as context; a rejection
    // becomes a single error with no layer beneath.
    if (auto cause = source()) {
        return util::Error(*cause).context(message());
    }
    return util::Error(message());
}

std::string ApiError::debug() const
{
    switch (kind()) {
    case Kind::Rejected:
        return fmt::format("Rejected({})", rejection()->debug());
    case Kind::Transport:
        // The debug format quotes the text and escapes line breaks, so a message of several lines
        // stays on one log line.
        return fmt::format("Transport({:?})", transport_error()->message);
    case Kind::Decode:
        return fmt::format("Decode({:?})", decode_error()->message);
    }
    return {};
}

std::string HttpClientError::message() const
{
    return kind_ == Kind::Tls ? "TLS could not be configured" : "the HTTP client could not be built";
}

util::Error HttpClientError::to_error() const { return util::Error(source_).context(message()); }

std::string InvalidBaseUrl::message() const { return fmt::format("{} is not an HTTP URL", url); }

std::string InvalidBaseUrl::debug() const { return fmt::format("InvalidBaseUrl({:?})", url); }

}  // namespace api
