#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "api/call.h"
#include "realtime/link/open_error.h"

namespace realtime::link {

// What the open socket reports, in the order it happened.
struct SocketEvent {
    enum class Kind {
        Text,        // a text message; `data` is its text
        Binary,      // a binary message
        Ping,        // a protocol ping (already answered by the WebSocket layer)
        Pong,        // a protocol pong
        Close,       // the service's close message
        Ended,       // the message stream ended
        ReadFailed,  // `data` is the error
        SendFailed,  // `data` is the error
    };
    Kind kind;
    std::string data;
};

// The open realtime WebSocket, owned by the connection task alone. Dropping it cuts the
// connection without a closing handshake.
class Socket {
public:
    virtual ~Socket() = default;
    // Starts reading: every message and the end of the stream reach `sink`, in order, on any
    // thread, until the socket is dropped.
    virtual void start(std::move_only_function<void(SocketEvent)> sink) = 0;
    // Sends one text message; a failure reaches the sink as `SendFailed`.
    virtual void send(std::string text) = 0;
    // Closes with a WebSocket close; the socket finishes on its own after it is dropped, and a
    // failure is logged at debug level.
    virtual void close() = 0;
};

using Opened = std::expected<std::unique_ptr<Socket>, OpenError>;

// Opens the socket: ticket, upgrade and acknowledgement, within the opening's time limit.
// Dropping the returned call abandons the opening at whatever step it is in.
class Opener {
public:
    virtual ~Opener() = default;
    virtual api::Call<Opened> open() = 0;
};

}  // namespace realtime::link
