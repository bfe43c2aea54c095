#include "testing/service/websocket.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

template <typename Stream>
asio::awaitable<std::unique_ptr<WebSocketPeer>> WebSocketPeer::accept(Stream&& stream,
                                                                      beast::http::request<beast::http::string_body> upgrade,
                                                                      RecordedRequest request, WebSocketEndpoint& endpoint)
{
    using Socket = websocket::stream<std::decay_t<Stream>>;
    auto socket = std::make_unique<Socket>(std::move(stream));
    if (auto protocol = endpoint.subprotocol(request)) {
        socket->set_option(websocket::stream_base::decorator([protocol = *protocol](websocket::response_type& response) {
            response.set(beast::http::field::sec_websocket_protocol, protocol);
        }));
    }
    auto [error] = co_await socket->async_accept(upgrade, asio::as_tuple(asio::use_awaitable));
    if (error) {
        co_return nullptr;
    }
    co_return std::unique_ptr<WebSocketPeer>(new WebSocketPeer(std::move(socket), std::move(request)));
}

template asio::awaitable<std::unique_ptr<WebSocketPeer>> WebSocketPeer::accept<beast::tcp_stream>(
    beast::tcp_stream&&, beast::http::request<beast::http::string_body>, RecordedRequest, WebSocketEndpoint&);
template asio::awaitable<std::unique_ptr<WebSocketPeer>> WebSocketPeer::accept<beast::ssl_stream<beast::tcp_stream>>(
    beast::ssl_stream<beast::tcp_stream>&&, beast::http::request<beast::http::string_body>, RecordedRequest,
    WebSocketEndpoint&);

asio::awaitable<std::optional<Message>> WebSocketPeer::read()
{
    co_return co_await std::visit(
        [](auto& socket) -> asio::awaitable<std::optional<Message>> {
            beast::flat_buffer buffer;
            auto [error, size] = co_await socket->async_read(buffer, asio::as_tuple(asio::use_awaitable));
            if (error) {
                co_return std::nullopt;
            }
            co_return Message{!socket->got_text(), beast::buffers_to_string(buffer.data())};
        },
        socket_);
}

asio::awaitable<bool> WebSocketPeer::send(Message message)
{
    co_return co_await std::visit(
        [&message](auto& socket) -> asio::awaitable<bool> {
            socket->binary(message.binary);
            auto [error, size] = co_await socket->async_write(asio::buffer(message.data), asio::as_tuple(asio::use_awaitable));
            co_return !error;
        },
        socket_);
}

asio::awaitable<bool> WebSocketPeer::ping(std::string payload)
{
    co_return co_await std::visit(
        [&payload](auto& socket) -> asio::awaitable<bool> {
            auto [error] = co_await socket->async_ping(websocket::ping_data(payload), asio::as_tuple(asio::use_awaitable));
            co_return !error;
        },
        socket_);
}

asio::awaitable<void> WebSocketPeer::close(std::uint16_t code, std::string reason)
{
    co_await std::visit(
        [&](auto& socket) -> asio::awaitable<void> {
            websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
            co_await socket->async_close(why, asio::as_tuple(asio::use_awaitable));
        },
        socket_);
}

void WebSocketPeer::drop()
{
    std::visit([](auto& socket) { beast::get_lowest_layer(*socket).socket().close(); }, socket_);
}

}  // namespace standin
