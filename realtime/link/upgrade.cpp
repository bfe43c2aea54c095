// The WebSocket upgrade over Boost.Beast on the upgrade client's I/O runtime and TLS settings, the
// acknowledgement, and the open socket that the connection task owns afterwards.
#include <deque>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "api/io_context.h"
#include "api/tls.h"
#include "realtime/link/envelope.h"
#include "realtime/link/open.h"
#include "util/log.h"

namespace realtime::link {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// The WebSocket layer's own limit on one message.
constexpr std::size_t message_limit = 64 * 1024 * 1024;

using Strand = asio::strand<asio::io_context::executor_type>;
using PlainStream = websocket::stream<beast::basic_stream<tcp, Strand>>;
// Asio's TLS stream rather than Beast's wrapper, whose teardown clang finds ambiguous.
using SecureStream = websocket::stream<asio::ssl::stream<beast::basic_stream<tcp, Strand>>>;

// One realtime WebSocket, plain or over TLS. Everything on it runs on its strand.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    virtual ~Channel() = default;
    virtual Strand strand() = 0;
    // Cuts the connection at once (no closing handshake).
    virtual void cut() = 0;
    virtual void start(std::move_only_function<void(SocketEvent)> sink) = 0;
    virtual void send(std::string text) = 0;
    virtual void close() = 0;
    // `self` keeps the channel alive while the opening runs, also once the opening was abandoned.
    virtual asio::awaitable<Opened> open(std::shared_ptr<Channel> self, api::Url url, std::string grant) = 0;
};

template <typename Stream>
class ChannelOf final : public Channel {
public:
    // `tls` only for the secure stream; the channel keeps the context alive as long as the stream.
    ChannelOf(Strand strand, std::shared_ptr<asio::ssl::context> tls)
        : tls_(std::move(tls)), strand_(strand), ws_(make_stream(strand, tls_.get()))
    {
    }

    Strand strand() override { return strand_; }

    void cut() override
    {
        stopped_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    void start(std::move_only_function<void(SocketEvent)> sink) override
    {
        sink_ = std::move(sink);
        ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (stopped_ || !sink_) {
                return;
            }
            switch (kind) {
            case websocket::frame_type::ping: sink_(SocketEvent{SocketEvent::Kind::Ping, {}}); break;
            case websocket::frame_type::pong: sink_(SocketEvent{SocketEvent::Kind::Pong, {}}); break;
            case websocket::frame_type::close: sink_(SocketEvent{SocketEvent::Kind::Close, {}}); break;
            }
        });
        read();
    }

    void send(std::string text) override
    {
        outbox_.push_back(std::move(text));
        if (!writing_) {
            write();
        }
    }

    void close() override
    {
        sink_ = nullptr;
        ws_.control_callback();
        closing_ = true;
        if (!writing_) {
            finish_close();
        }
    }

    asio::awaitable<Opened> open(std::shared_ptr<Channel> self, api::Url url, std::string grant) override;

private:
    static Stream make_stream(Strand strand, asio::ssl::context* tls)
    {
        if constexpr (std::is_same_v<Stream, SecureStream>) {
            return Stream(strand, *tls);
        } else {
            return Stream(strand);
        }
    }

    void read()
    {
        ws_.async_read(buffer_, [self = this->shared_from_this(), this](beast::error_code error, std::size_t) {
            if (stopped_ || !sink_) {
                return;
            }
            if (error) {
                if (error == websocket::error::closed || error == asio::error::eof) {
                    sink_(SocketEvent{SocketEvent::Kind::Ended, {}});
                } else if (error != asio::error::operation_aborted) {
                    sink_(SocketEvent{SocketEvent::Kind::ReadFailed, error.message()});
                }
                return;
            }
            auto kind = ws_.got_text() ? SocketEvent::Kind::Text : SocketEvent::Kind::Binary;
            sink_(SocketEvent{kind, beast::buffers_to_string(buffer_.data())});
            buffer_.consume(buffer_.size());
            read();
        });
    }

    void write()
    {
        if (outbox_.empty() || stopped_) {
            writing_ = false;
            if (closing_) {
                finish_close();
            }
            return;
        }
        writing_ = true;
        ws_.text(true);
        ws_.async_write(asio::buffer(outbox_.front()), [self = this->shared_from_this(), this](beast::error_code error,
                                                                                               std::size_t) {
            outbox_.pop_front();
            if (error) {
                writing_ = false;
                if (!stopped_ && sink_) {
                    sink_(SocketEvent{SocketEvent::Kind::SendFailed, error.message()});
                }
                return;
            }
            write();
        });
    }

    void finish_close()
    {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code error) {
            if (error) {
                util::log::debug("realtime::connection", "the realtime socket did not close cleanly: {}", error.message());
            }
        });
    }

    std::shared_ptr<asio::ssl::context> tls_;
    Strand strand_;
    Stream ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    std::move_only_function<void(SocketEvent)> sink_;
    bool writing_ = false;
    bool closing_ = false;
    bool stopped_ = false;
};

// The connection task's handle on a channel: dropping it cuts the connection unless it was closed.
class ChannelSocket final : public Socket {
public:
    explicit ChannelSocket(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    ~ChannelSocket() override
    {
        if (!closed_) {
            asio::post(channel_->strand(), [channel = channel_] { channel->cut(); });
        }
    }

    void start(std::move_only_function<void(SocketEvent)> sink) override
    {
        asio::post(channel_->strand(), [channel = channel_, sink = std::make_shared<decltype(sink)>(std::move(sink))] {
            channel->start(std::move(*sink));
        });
    }
    void send(std::string text) override
    {
        asio::post(channel_->strand(), [channel = channel_, text = std::move(text)]() mutable { channel->send(std::move(text)); });
    }
    void close() override
    {
        closed_ = true;
        asio::post(channel_->strand(), [channel = channel_] { channel->close(); });
    }

private:
    std::shared_ptr<Channel> channel_;
    bool closed_ = false;
};

std::string offer(std::string_view grant) { return fmt::format("{}, grant.{}", subprotocol, grant); }

template <typename Stream>
asio::awaitable<Opened> ChannelOf<Stream>::open(std::shared_ptr<Channel> self, api::Url url, std::string grant)
{
    std::string const host(url.host());
    std::string const port = std::to_string(url.port_or_default().value_or(url.scheme() == "https" ? 443 : 80));
    auto unanswered = [](beast::error_code error) { return std::unexpected(OpenError::unanswered(error.message())); };

    tcp::resolver resolver(strand_);
    // IPv6 literals keep their brackets in the URL, not in the resolver.
    std::string const lookup = host.starts_with('[') ? host.substr(1, host.size() - 2) : host;
    auto [resolve_error, endpoints] = co_await resolver.async_resolve(lookup, port, asio::as_tuple(asio::use_awaitable));
    if (resolve_error) {
        co_return unanswered(resolve_error);
    }
    auto& lowest = beast::get_lowest_layer(ws_);
    auto [connect_error, connected] = co_await lowest.async_connect(endpoints, asio::as_tuple(asio::use_awaitable));
    if (connect_error) {
        co_return unanswered(connect_error);
    }
    if constexpr (std::is_same_v<Stream, SecureStream>) {
        auto& tls = ws_.next_layer();
        if (!SSL_set_tlsext_host_name(tls.native_handle(), lookup.c_str())) {
            co_return std::unexpected(OpenError::unanswered("the server name could not be set"));
        }
        tls.set_verify_callback(asio::ssl::host_name_verification(lookup));
        auto [tls_error] = co_await tls.async_handshake(asio::ssl::stream_base::client, asio::as_tuple(asio::use_awaitable));
        if (tls_error) {
            co_return unanswered(tls_error);
        }
    }

    ws_.read_message_max(message_limit);
    ws_.auto_fragment(false);
    // The upgrade headers carry the grant: they are written here and never logged.
    ws_.set_option(websocket::stream_base::decorator([protocols = offer(grant)](websocket::request_type& request) {
        std::string const key(request[http::field::sec_websocket_key]);
        request.erase(http::field::upgrade);
        request.erase(http::field::connection);
        request.erase(http::field::sec_websocket_key);
        request.erase(http::field::sec_websocket_version);
        request.erase(http::field::user_agent);
        request.set(http::field::connection, "Upgrade");
        request.set(http::field::upgrade, "websocket");
        request.set(http::field::sec_websocket_version, "13");
        request.set(http::field::sec_websocket_key, key);
        request.set(http::field::sec_websocket_protocol, protocols);
    }));
    std::string const authority = url.port() ? fmt::format("{}:{}", host, *url.port()) : host;
    std::string target(url.path());
    if (auto query = url.query()) {
        target += '?';
        target += *query;
    }
    websocket::response_type reply;
    auto [handshake_error] = co_await ws_.async_handshake(reply, authority, target, asio::as_tuple(asio::use_awaitable));
    if (handshake_error == websocket::error::upgrade_declined) {
        co_return std::unexpected(OpenError::declined(static_cast<std::uint16_t>(reply.result_int())));
    }
    if (handshake_error == websocket::error::no_sec_accept || handshake_error == websocket::error::bad_sec_accept) {
        co_return std::unexpected(OpenError::incomplete("the key's acceptance"));
    }
    if (handshake_error) {
        co_return unanswered(handshake_error);
    }
    auto const protocol = reply.find(http::field::sec_websocket_protocol);
    if (protocol == reply.end() || std::string_view(protocol->value().data(), protocol->value().size()) != subprotocol) {
        co_return std::unexpected(OpenError::incomplete("the application subprotocol"));
    }

    // The acknowledgement: exactly one message, which must be a "connection_ack" event. A ping or
    // pong that comes first is answered by the layer but still counts as that message.
    bool control_first = false;
    ws_.control_callback([this, &control_first](websocket::frame_type kind, beast::string_view) {
        if (kind != websocket::frame_type::close) {
            control_first = true;
            beast::get_lowest_layer(ws_).socket().cancel();
        }
    });
    beast::flat_buffer first;
    auto [read_error, size] = co_await ws_.async_read(first, asio::as_tuple(asio::use_awaitable));
    ws_.control_callback();
    if (control_first || read_error == websocket::error::closed || read_error == asio::error::eof) {
        co_return std::unexpected(OpenError::unacknowledged());
    }
    if (read_error) {
        co_return std::unexpected(OpenError::socket_failed(read_error.message()));
    }
    if (!ws_.got_text()) {
        co_return std::unexpected(OpenError::unacknowledged());
    }
    auto envelope = read_envelope(beast::buffers_to_string(first.data()));
    if (!envelope || envelope->type != "connection_ack") {
        co_return std::unexpected(OpenError::unacknowledged());
    }
    co_return std::make_unique<ChannelSocket>(std::move(self));
}

std::shared_ptr<Channel> make_channel(Endpoint const& endpoint, std::optional<std::string>& problem)
{
    auto& context = api::io_context(endpoint.upgrade_client.runtime());
    auto strand = asio::make_strand(context);
    if (endpoint.socket.scheme() != "https") {
        return std::make_shared<ChannelOf<PlainStream>>(strand, nullptr);
    }
    // The upgrade always travels over HTTP/1.1, so its connection can be taken over after the 101.
    auto settings = api::tls({"http/1.1"});
    if (!settings) {
        problem = settings.error().message;
        return nullptr;
    }
    auto tls = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    if (auto applied = settings->apply(tls->native_handle()); !applied) {
        problem = applied.error().message;
        return nullptr;
    }
    return std::make_shared<ChannelOf<SecureStream>>(strand, std::move(tls));
}

}  // namespace

api::Call<Opened> upgrade(Endpoint const& endpoint, std::string grant)
{
    std::optional<std::string> problem;
    auto channel = make_channel(endpoint, problem);
    if (!channel) {
        return api::Call<Opened>::ready(std::unexpected(OpenError::unanswered(problem.value_or("no TLS settings"))));
    }
    api::Completer<Opened> outcome;
    // Abandoning the opening cuts its connection, which ends whichever step is waiting.
    outcome.set_abort([channel] { asio::post(channel->strand(), [channel] { channel->cut(); }); });
    asio::co_spawn(channel->strand(), channel->open(channel, endpoint.socket, std::move(grant)),
                   [outcome](std::exception_ptr failure, Opened opened) {
                       if (failure) {
                           outcome.complete(std::unexpected(OpenError::socket_failed("the opening failed")));
                           return;
                       }
                       outcome.complete(std::move(opened));
                   });
    return outcome.call();
}

}  // namespace realtime::link
