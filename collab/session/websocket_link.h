#pragma once

#include <memory>
#include <string>

#include "collab/session/link.h"

namespace api {
class WebSocketClient;
struct WebSocketError;
}  // namespace api

namespace collab::session {

// The collaboration socket over the REST layer's WebSocket client: a GET upgrade to the endpoint's
// address with no Authorization and no subprotocol (the grant travels in each room's
// authentication), binary messages, the closing handshake.
std::shared_ptr<Upgrades> websocket_upgrades(api::WebSocketClient client);

// The log text of a failed upgrade.
std::string handshake_failure(api::WebSocketError const& error);

}  // namespace collab::session
