#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "api/client.h"
#include "api/url.h"
#include "api/websocket.h"

namespace realtime {

// A realtime address that is not a WebSocket URL.
struct InvalidSocketUrl {
    std::string url;

    // The URL in its full written form followed by " is not a WebSocket URL".
    std::string message() const;
};

// The realtime endpoint of the deployment, built once at start-up and copied into each workspace.
struct Endpoint {
    api::Client client;         // through which the ticket is asked for
    api::Url socket;            // the realtime address with its scheme switched to http or https
    api::Url speech_turn;       // where the companion's dictated speech goes
    api::WebSocketClient upgrade_client;  // on which the WebSocket upgrade is made

    // ws and http map to http, wss and https to https; any other scheme is refused.
    [[nodiscard]] static std::expected<Endpoint, InvalidSocketUrl> create(api::Client client, api::WebSocketClient upgrade_client,
                                                            std::string_view url);
};

}  // namespace realtime
