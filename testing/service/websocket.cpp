// The stand-in's WebSocket peer.

#include "testing/service/websocket.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "api/byte_stream.h"

namespace standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Holds the Beast stream that the peer's methods work on, layered over the byte stream the request
// came in on.
struct WebSocketPeer::Socket {
    explicit Socket(api::ByteStream stream) : ws(std::move(stream)) {}
    websocket::stream<api::ByteStream> ws;
};

// Expects a socket whose handshake is already done, which accept() sees to.
WebSocketPeer::WebSocketPeer(std::unique_ptr<Socket> socket, RecordedRequest request)
    : socket_(std::move(socket)), request_(std::move(request))
{
}

// Answers the upgrade and gives back a peer, or null when the handshake fails. The request is
// moved into the peer only at the end, because the endpoint is asked about it first.
asio::awaitable<std::unique_ptr<WebSocketPeer>> WebSocketPeer::accept(api::ByteStream stream,
                                                                      beast::http::request<beast::http::string_body> upgrade,
                                                                      RecordedRequest request, WebSocketEndpoint& endpoint)
{
    auto socket = std::make_unique<Socket>(std::move(stream));
    if (auto protocol = endpoint.subprotocol(request)) {
        // Must be set before async_accept, which sends the response that the decorator changes.
        // The protocol is copied into the lambda, as the local one is gone by the time it runs.
        socket->ws.set_option(websocket::stream_base::decorator([protocol = *protocol](websocket::response_type& response) {
            response.set(beast::http::field::sec_websocket_protocol, protocol);
        }));
    }
    // as_tuple hands the error back as a value, so a failed handshake is an ordinary result and no
    // exception. The other operations here do the same.
    auto [error] = co_await socket->ws.async_accept(upgrade, asio::as_tuple(asio::use_awaitable));
    if (error) {
        co_return nullptr;
    }
    co_return std::unique_ptr<WebSocketPeer>(new WebSocketPeer(std::move(socket), std::move(request)));
}

// Waits for one whole message, however many frames it came in. An error and the other side's close
// both give nullopt, so a reading loop ends in the same way for either.
asio::awaitable<std::optional<Message>> WebSocketPeer::read()
{
    auto& ws = socket_->ws;
    beast::flat_buffer buffer;
    auto [error, size] = co_await ws.async_read(buffer, asio::as_tuple(asio::use_awaitable));
    if (error) {
        co_return std::nullopt;
    }
    co_return Message{!ws.got_text(), beast::buffers_to_string(buffer.data())};
}

// The message is taken by value, so its bytes live in the coroutine until the write is done. Beast
// allows one write at a time, so a caller has to await one send before it starts the next.
asio::awaitable<bool> WebSocketPeer::send(Message message)
{
    auto& ws = socket_->ws;
    // The stream keeps this setting between messages, so it is set anew for each one; otherwise a
    // text after a binary message would go out as binary.
    ws.binary(message.binary);
    auto [error, size] = co_await ws.async_write(asio::buffer(message.data), asio::as_tuple(asio::use_awaitable));
    co_return !error;
}

// True means the ping was written, not that it was answered; the pong is seen by the callback set
// in require_pongs().
asio::awaitable<bool> WebSocketPeer::ping(std::string payload)
{
    auto [error] = co_await socket_->ws.async_ping(websocket::ping_data(payload), asio::as_tuple(asio::use_awaitable));
    co_return !error;
}

// The result of the close is dropped, so a caller cannot tell whether the other side answered it.
asio::awaitable<void> WebSocketPeer::close(std::uint16_t code, std::string reason)
{
    websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
    co_await socket_->ws.async_close(why, asio::as_tuple(asio::use_awaitable));
}
// The pinging beside an endpoint. It outlives the peer: the peer's end marks it dead, and the beat
// never touches the peer after that.
struct WebSocketPeer::Pulse {
    explicit Pulse(asio::any_io_executor executor) : timer(std::move(executor)) {}
    asio::steady_timer timer;
    // Read by the beat after it has been suspended, before it uses the peer again.
    bool alive = true;
    std::optional<std::string> awaited;  // the payload of the last ping, until its pong comes
    // Numbers the pings, so their payloads are "1", "2" and so on, and a late pong for one is not
    // taken for the next.
    std::uint64_t sent = 0;
};

namespace {

asio::awaitable<void> beat(WebSocketPeer* peer, std::shared_ptr<WebSocketPeer::Pulse> pulse, std::chrono::milliseconds interval);

}  // namespace

// Starts the pinging. Beast calls the control callback only while a read is under way, so the
// endpoint has to keep reading for its pongs to be noticed.
void WebSocketPeer::require_pongs(std::chrono::milliseconds interval)
{
    auto& ws = socket_->ws;
    pulse_ = std::make_shared<Pulse>(ws.get_executor());
    // The callback shares the pulse and does not hold the peer. An empty awaited equals no
    // payload, so a pong nobody asked for changes nothing.
    ws.control_callback([pulse = pulse_](websocket::frame_type kind, beast::string_view payload) {
        if (kind == websocket::frame_type::pong && pulse->awaited == payload) {
            pulse->awaited.reset();
        }
    });
    asio::co_spawn(ws.get_executor(), beat(this, pulse_, interval), asio::detached);
}

// The flag is cleared before the timer is cancelled, because cancelling does not reach a wait that
// has already ended and is about to resume the beat. There is no pulse when pongs were never
// required.
WebSocketPeer::~WebSocketPeer()
{
    if (pulse_) {
        pulse_->alive = false;
        pulse_->timer.cancel();
    }
}

namespace {

// Sends a ping at each interval and expects its pong before the next. With an interval of one
// second, ping "1" goes out after one second, and if it is still unanswered after the next wait
// the connection is closed with 4408.
asio::awaitable<void> beat(WebSocketPeer* peer, std::shared_ptr<WebSocketPeer::Pulse> pulse, std::chrono::milliseconds interval)
{
    while (true) {
        pulse->timer.expires_after(interval);
        auto [error] = co_await pulse->timer.async_wait(asio::as_tuple(asio::use_awaitable));
        if (error || !pulse->alive) {
            co_return;
        }
        if (pulse->awaited) {
            co_await peer->close(4408, "Connection Timeout");
            co_return;
        }
        // Noted before the ping is sent, so a pong that arrives before the send has resumed here
        // still finds its match.
        pulse->awaited = std::to_string(++pulse->sent);
        // The peer can end while the ping is being sent, so the flag is read again before another
        // round.
        if (!co_await peer->ping(*pulse->awaited) || !pulse->alive) {
            co_return;
        }
    }
}

}  // namespace

// Closes the TCP socket beneath the WebSocket without a close frame, so the other side sees the
// connection break off and a pending read here ends with an error.
void WebSocketPeer::drop()
{
    socket_->ws.next_layer().tcp().socket().close();
}

}  // namespace standin
