#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/call.h"
#include "api/url.h"

// The collaboration WebSocket as the live connection task sees it: an open socket that delivers
// what arrives and writes binary messages in order, and the upgrade that opens one.
namespace collab::session {

using Bytes = std::vector<std::uint8_t>;

namespace socket_event {
struct Binary {
    Bytes data;
};
// A text, ping or pong message: proof of life and nothing else.
struct Heard {};
// The service's close frame, or the end of the stream.
struct Closed {};
struct Failed {
    std::string text;
};
// A message could not be written.
struct SendFailed {
    std::string text;
};
}  // namespace socket_event

using SocketEvent = std::variant<socket_event::Binary, socket_event::Heard, socket_event::Closed, socket_event::Failed,
                                 socket_event::SendFailed>;

// The client side of an open WebSocket. Dropping it cuts the connection without a close frame.
class Socket {
public:
    virtual ~Socket() = default;
    // Starts reading; every event goes to `deliver`, on any thread, in the order it happened.
    // Nothing more is delivered once it has reported Closed or Failed.
    virtual void start(std::function<void(SocketEvent)> deliver) = 0;
    // Writes one binary message after those written before; a failure is delivered as SendFailed.
    virtual void send(Bytes message) = 0;
    // Sends a close frame and flushes it; `done` gets the error text when that failed.
    virtual void close(std::move_only_function<void(std::optional<std::string>)> done) = 0;
};

using Handshake = std::expected<std::unique_ptr<Socket>, std::string>;

// Opens collaboration sockets: the HTTP/1.1 upgrade and the WebSocket over the connection it takes
// over. The failure is its text for the log ("the handshake was refused (HTTP 200 OK)", ...).
class Upgrades {
public:
    virtual ~Upgrades() = default;
    virtual api::Call<Handshake> handshake(api::Url const& url) = 0;
};

}  // namespace collab::session
