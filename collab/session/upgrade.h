#pragma once

#include <expected>
#include <memory>
#include <string>

#include "api/call.h"
#include "api/socket_link.h"
#include "api/url.h"
#include "api/websocket.h"

// The opening of the collaboration WebSocket: the HTTP/1.1 upgrade, after which the live connection
// task owns the socket as a link that delivers what arrives and writes binary messages in order.
namespace collab::session {

// The open socket, or the failure's text for the log ("the handshake was refused (HTTP 200 OK)", ...).
using Handshake = std::expected<std::unique_ptr<api::SocketLink>, std::string>;

class Upgrades {
public:
    virtual ~Upgrades() = default;
    virtual api::Call<Handshake> handshake(api::Url const& url) = 0;
};

// The collaboration socket over the REST layer's WebSocket client: a GET upgrade to the endpoint's
// address with no Authorization and no subprotocol (the grant travels in each room's
// authentication), binary messages, the closing handshake.
std::shared_ptr<Upgrades> websocket_upgrades(api::WebSocketClient client);

// The log text of a failed upgrade.
std::string handshake_failure(api::WebSocketError const& error);

}  // namespace collab::session
