#pragma once

// The stand-in's WebSocket side, for areas that serve a socket (the collaboration room, the
// realtime endpoint). This header brings in Boost.Asio and Beast's HTTP messages; include it only
// from .cpp files.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "testing/service/service.h"

namespace api {
class ByteStream;
}  // namespace api

namespace standin {

struct Message {
    bool binary = false;
    std::string data;
};

class WebSocketPeer;

// Serves the sockets opened on one path.
class WebSocketEndpoint {
public:
    virtual ~WebSocketEndpoint() = default;
    // The subprotocol the acceptance names (Sec-WebSocket-Protocol), or none.
    virtual std::optional<std::string> subprotocol(RecordedRequest const&) { return std::nullopt; }
    // Runs on the stand-in's thread for as long as the socket is served.
    virtual boost::asio::awaitable<void> serve(WebSocketPeer& peer) = 0;
};

// The server side of one open WebSocket, over plain TCP or TLS.
class WebSocketPeer {
public:
    static boost::asio::awaitable<std::unique_ptr<WebSocketPeer>> accept(
        api::ByteStream stream, boost::beast::http::request<boost::beast::http::string_body> upgrade, RecordedRequest request,
        WebSocketEndpoint& endpoint);

    RecordedRequest const& request() const { return request_; }

    // The next message; none once the socket has closed or failed.
    boost::asio::awaitable<std::optional<Message>> read();
    boost::asio::awaitable<bool> send(Message message);
    boost::asio::awaitable<bool> ping(std::string payload);
    boost::asio::awaitable<void> close(std::uint16_t code, std::string reason);
    // Cuts the connection without a closing handshake.
    void drop();
    // From now on pings every `interval` and closes with 4408 "Connection Timeout" when a ping's
    // pong has not come back by the next ping, as a real collaboration server does. The pings go
    // out beside whatever the endpoint reads and sends; pongs are seen while the endpoint reads.
    void require_pongs(std::chrono::milliseconds interval);
    ~WebSocketPeer();

    struct Pulse;

private:
    struct Socket;

    WebSocketPeer(std::unique_ptr<Socket> socket, RecordedRequest request);

    std::unique_ptr<Socket> socket_;
    RecordedRequest request_;
    std::shared_ptr<Pulse> pulse_;
};

}  // namespace standin
