// Classifying request errors.

#include "connection/connection.h"

namespace connection {

// Reads the cause a RequestError holds and turns it into a kind or a sentence; a cause that is
// neither an auth nor an API error counts as stopped. classify picks the cause for a failed API
// call.
RequestError::Kind RequestError::kind() const
{
    if (auth_error()) {
        return Kind::Auth;
    }
    return api_error() ? Kind::Api : Kind::Stopped;
}

bool RequestError::session_ended() const
{
    auto const* error = auth_error();
    return error && *error == auth::AuthError::Kind::SessionEnded;
}

std::string RequestError::message() const
{
    if (auto const* error = api_error(); error && error->rejection() && error->rejection()->message) {
        return *error->rejection()->message;
    }
    return display();
}

std::string RequestError::display() const
{
    if (auto const* error = auth_error()) {
        return error->message();
    }
    if (auto const* error = api_error()) {
        return error->message();
    }
    return "the request stopped before it finished";
}

RequestError Connection::classify(api::ApiError error)
{
    // This test comes before the move because transport points into error. An aborted transfer
    // becomes a stop, so it is not reported as an Api failure.
    if (auto const* transport = error.transport_error(); transport && transport->kind == api::HttpError::Kind::Aborted) {
        return RequestError::stopped();
    }
    return RequestError::api(std::move(error));
}

}  // namespace connection
