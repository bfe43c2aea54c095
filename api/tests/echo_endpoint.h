#pragma once

#include "testing/service/websocket.h"

namespace api::testing_support {

// Echoes every message, and acts on a few words: "close" closes with 4000 "bye", "ping" pings the
// client, "drop" cuts the connection.
class Echo : public standin::WebSocketEndpoint {
public:
    std::optional<std::string> subprotocol(standin::RecordedRequest const&) override { return "orlith-test-v1"; }

    boost::asio::awaitable<void> serve(standin::WebSocketPeer& peer) override
    {
        while (auto message = co_await peer.read()) {
            if (message->data == "close") {
                co_await peer.close(4000, "bye");
                co_return;
            }
            if (message->data == "ping") {
                co_await peer.ping("are you there");
                continue;
            }
            if (message->data == "drop") {
                peer.drop();
                co_return;
            }
            co_await peer.send(*message);
        }
    }
};

}  // namespace api::testing_support
