#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/runtime.h"
#include "api/websocket.h"

// An open WebSocket as a connection task holds it: what arrives is pushed to the task as events
// instead of being asked for one receive at a time, and what the task writes goes out in order.
// The task's own protocol (what a message means, when silence is a loss, how to reopen) stays with
// the task; tests give it scripted links.
namespace api {

// What an open link reports, in the order it happened.
struct SocketEvent {
    enum class Kind {
        Text,        // a text message; `data` is its text
        Binary,      // a binary message; `data` is its bytes
        Ping,        // a protocol ping (already answered by the WebSocket layer); `data` is its payload
        Pong,        // a protocol pong; `data` is its payload
        Close,       // the peer's close message; `data` is its reason
        Ended,       // the message stream ended
        ReadFailed,  // `data` is the error
        SendFailed,  // `data` is the error
    };
    Kind kind;
    std::string data;

    // Whether nothing is read after it: the peer's close, the end of the stream, a read failure.
    bool ends_reading() const { return kind == Kind::Close || kind == Kind::Ended || kind == Kind::ReadFailed; }

    friend bool operator==(SocketEvent const&, SocketEvent const&) = default;
};

// One open socket, owned by its connection task alone. Dropping it cuts the connection without a
// closing handshake.
class SocketLink {
public:
    virtual ~SocketLink() = default;
    // Starts reading: every message, the end of the stream and every failure reach `sink` in order,
    // on any thread, one at a time, until the link is closed or dropped. Nothing is read after an
    // event that ends reading. The sink must not call back into the link.
    virtual void start(std::move_only_function<void(SocketEvent)> sink) = 0;
    // Sends one whole message after those sent before; a failure reaches the sink as `SendFailed`.
    virtual void send(WebSocketMessage message) = 0;
    // Stops the events and sends a close (1000); `done` gets the error text when the closing
    // handshake failed. The close runs to its end even when the link is dropped meanwhile.
    virtual void close(std::move_only_function<void(std::optional<std::string>)> done) = 0;
};

// The link over an open socket of the WebSocket client. Each receive after the first is started
// from a fresh job of `runtime`, so that a socket whose messages are buffered already never nests
// one completion in another.
std::unique_ptr<SocketLink> socket_link(WebSocket socket, IoRuntime runtime);

}  // namespace api
