// The WebSocket upgrade on the endpoint's WebSocket client and the acknowledgement; the open
// socket goes to the connection task as a link.
#include <fmt/format.h>

#include "api/socket_link.h"
#include "api/websocket.h"
#include "realtime/link/envelope.h"
#include "realtime/link/open.h"

namespace realtime::link {

namespace {

OpenError open_error(api::WebSocketError const& error)
{
    using Kind = api::WebSocketError::Kind;
    switch (error.kind) {
    case Kind::Declined: return OpenError::declined(error.status);
    case Kind::NoAcceptance: return OpenError::incomplete("the key's acceptance");
    default: return OpenError::unanswered(error.message);
    }
}

// Exactly one message, which must be a "connection_ack" event. A ping that comes first is answered
// by the socket but still counts as that message.
[[nodiscard]] Opened acknowledged(api::WebSocket socket, api::IoRuntime runtime, api::WebSocketResult<api::WebSocketMessage> first)
{
    if (!first) {
        if (first.error().kind == api::WebSocketError::Kind::Closed) {
            return std::unexpected(OpenError::unacknowledged());
        }
        return std::unexpected(OpenError::socket_failed(first.error().message));
    }
    if (first->kind != api::WebSocketMessage::Kind::Text) {
        return std::unexpected(OpenError::unacknowledged());
    }
    auto envelope = read_envelope(first->data);
    if (!envelope || envelope->type != "connection_ack") {
        return std::unexpected(OpenError::unacknowledged());
    }
    return api::socket_link(std::move(socket), std::move(runtime));
}

}  // namespace

api::Call<Opened> upgrade(Endpoint const& endpoint, std::string grant)
{
    api::Request request(api::Method::Get, endpoint.socket);
    // The grant is the socket's only credential: it travels in the subprotocol offer, marked
    // sensitive so that no log or debug output ever shows it.
    request.header("Sec-WebSocket-Protocol", fmt::format("{}, grant.{}", subprotocol, grant), true);
    return endpoint.upgrade_client.connect(std::move(request))
        .then([runtime = endpoint.upgrade_client.runtime()](api::WebSocketResult<api::WebSocket> socket) -> api::Call<Opened> {
            if (!socket) {
                return api::Call<Opened>::ready(std::unexpected(open_error(socket.error())));
            }
            auto protocol = socket->upgrade_reply().header_value("Sec-WebSocket-Protocol");
            if (!protocol || *protocol != subprotocol) {
                return api::Call<Opened>::ready(std::unexpected(OpenError::incomplete("the application subprotocol")));
            }
            auto held = std::make_shared<std::optional<api::WebSocket>>(std::move(*socket));
            return (*held)->receive().map([held, runtime](api::WebSocketResult<api::WebSocketMessage> first) {
                return acknowledged(std::move(**held), runtime, std::move(first));
            });
        });
}

}  // namespace realtime::link
