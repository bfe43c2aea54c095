// Each socket lives on a strand of the I/O runtime: its stream, its inbox and its outbox are only
// touched there, and the public operations post onto it. One read loop runs for as long as the
// socket is open, so pings are answered and the peer's close is seen even while nobody receives;
// it pauses while many messages wait unread.

#include "api/websocket.h"

#include <deque>
#include <mutex>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>

#include "api/byte_stream.h"
#include "api/io_context.h"

namespace api {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Strand = asio::strand<asio::io_context::executor_type>;
using boost::system::error_code;

namespace {

// The largest message the socket reads; larger ones fail the socket.
constexpr std::size_t message_limit = 64 * 1024 * 1024;
// Reading pauses while this many messages wait to be received.
constexpr std::size_t inbox_limit = 64;
// How long a closing handshake may wait for the peer's close.
constexpr auto closing_limit = std::chrono::seconds(10);

// Errors come back as values in a tuple instead of exceptions, so each co_await below unpacks an
// error code and tests it.
constexpr auto tuple_awaitable = asio::as_tuple(asio::use_awaitable);

// An end of the connection rather than a fault: a completed close, the peer shutting TCP down, or
// a TLS stream that stopped without its closing alert.
bool ended_stream(error_code const& error)
{
    return error == websocket::error::closed || error == asio::error::eof || error == asio::ssl::error::stream_truncated;
}

// The closed error is tested first because ended_stream accepts it too and would give it the
// vaguer text. An end of file becomes Closed with "the connection ended"; a reset connection
// becomes Failed.
WebSocketError socket_error(error_code const& error)
{
    if (error == websocket::error::closed) {
        return {WebSocketError::Kind::Closed, "the socket was closed"};
    }
    if (ended_stream(error)) {
        return {WebSocketError::Kind::Closed, "the connection ended"};
    }
    return {WebSocketError::Kind::Failed, fmt::format("the socket failed: {}", error.message())};
}

// The order runs from the narrowest test to the widest. A refusal and a bad acceptance key belong
// to the same error category as the rest of Beast's WebSocket errors, so the category test would
// swallow them if it came earlier. What remains comes from the transport: no usable reply arrived.
WebSocketError handshake_error(error_code const& error, http::response<http::string_body> const& reply)
{
    if (error == websocket::error::upgrade_declined) {
        auto const status = static_cast<std::uint16_t>(reply.result_int());
        return {WebSocketError::Kind::Declined,
                fmt::format("the upgrade was refused (HTTP {} {})", status, http::obsolete_reason(reply.result())), status};
    }
    if (error == websocket::error::no_sec_accept || error == websocket::error::bad_sec_accept) {
        return {WebSocketError::Kind::NoAcceptance, "the upgrade was answered without the key's acceptance"};
    }
    if (error.category() == make_error_code(websocket::error::closed).category()) {  // the other checks of the 101 reply
        return {WebSocketError::Kind::NotUpgraded, fmt::format("the connection was not upgraded: {}", error.message())};
    }
    return {WebSocketError::Kind::Unanswered, fmt::format("the upgrade was not answered: {}", error.message())};
}

// Copies the status and the fields but not the body. A field sent several times stays several
// headers, in the order the reply holds them.
Response to_response(http::response<http::string_body> const& reply)
{
    Response response;
    response.status = static_cast<std::uint16_t>(reply.result_int());
    for (auto const& field : reply) {
        response.headers.push_back(Header{std::string(field.name_string()), std::string(field.value())});
    }
    return response;
}

// The host for name resolution and certificate checks: IPv6 literals without their brackets.
std::string bare_host(std::string_view host)
{
    // The size is tested first because front() and back() need a non-empty view. "[::1]" becomes
    // "::1"; a name passes through unchanged.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return std::string(host);
}

}  // namespace

// The state behind a client: the settings and one TLS context that its secure sockets share.
struct WebSocketClient::Impl {
    Impl(IoRuntime runtime, TlsConfig tls, std::shared_ptr<CookieProvider> cookies)
        : runtime(std::move(runtime)), tls(std::move(tls)), cookies(std::move(cookies))
    {
    }

    // The settings and the system's roots go on the context at the first secure opening, not when
    // the client is built: reading the roots is most of what the context costs, and a client of a
    // service over plain HTTP (the stand-in) never needs them.
    std::expected<void, TlsError> const& secure_context()
    {
        // Concurrent first openings wait here for one of them to configure the context. The
        // outcome is kept, an error included, so later openings get the same answer without
        // another attempt.
        std::call_once(secured, [this] { secure = tls.apply(ssl.native_handle()); });
        return secure;
    }

    IoRuntime runtime;
    TlsConfig tls;
    std::shared_ptr<CookieProvider> cookies;
    asio::ssl::context ssl{asio::ssl::context::tls_client};
    std::once_flag secured;
    // Holds success by default, so it means something only once secure_context() has run.
    std::expected<void, TlsError> secure;
};

// The interface between the public WebSocket and the stream behind it, which keeps the Boost types
// out of the public class.
struct WebSocket::Impl {
    virtual ~Impl() = default;
    virtual void receive(Completer<WebSocketResult<WebSocketMessage>> completer) = 0;
    virtual void send(WebSocketMessage message, Completer<WebSocketResult<void>> completer) = 0;
    // Closes the connection at once, without a closing handshake.
    virtual void cut() = 0;

    // Filled in by open() before the caller gets the socket and left alone afterwards, which is
    // why upgrade_reply() can read it without going through the strand.
    Response reply;
};

namespace {

// Queues connect the public calls to two coroutines: the read loop fills the inbox and the write
// loop drains the outbox. A Beast stream allows one read and one write at a time, so the flags
// reading and writing admit a single loop of each sort. Posted handlers and running loops hold a
// shared pointer, so the object outlives them.
class Socket final : public WebSocket::Impl, public std::enable_shared_from_this<Socket> {
public:
    // The stream must be built on this same strand, as connect() does, or its completions would
    // run beside the queue handling.
    Socket(Strand strand, ByteStream next) : strand(std::move(strand)), ws(std::move(next)) {}

    Strand executor() { return strand; }

    // Called on the strand once the upgrade has succeeded.
    void start()
    {
        // The limit and the options must be in place before the first read, which the last line of
        // this method starts.
        ws.read_message_max(message_limit);
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        // Beast applies this timeout to the closing handshake as well as the opening one; the
        // opening one is over by now, so here it limits the close.
        timeouts.handshake_timeout = closing_limit;
        ws.set_option(timeouts);
        // Beast runs this from inside a read, on the strand. It captures a plain pointer because
        // the stream that holds the callback is a member of this object; a shared pointer would
        // form a cycle and keep the socket alive.
        ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
            switch (kind) {
            case websocket::frame_type::ping:
                inbox.push_back(WebSocketMessage::ping(std::string(payload)));
                break;
            case websocket::frame_type::pong:
                inbox.push_back(WebSocketMessage::pong(std::string(payload)));
                break;
            case websocket::frame_type::close:
                // Remembered so that end_after_close() does not queue the same close a second
                // time.
                peer_closed = true;
                inbox.push_back(peer_close());
                break;
            }
            // A control frame can arrive while the read still waits for the rest of a data
            // message, so it is handed over now and not when that read ends.
            deliver();
        });
        resume_reading();
    }

    // The waiter is queued first, then served, and reading is resumed last because serving may
    // have made room: with 64 messages waiting the loop is paused, and taking one leaves 63, which
    // lets it start again.
    void receive(Completer<WebSocketResult<WebSocketMessage>> completer) override
    {
        asio::post(executor(), [self = this->shared_from_this(), completer = std::move(completer)]() mutable {
            self->waiters.push_back(std::move(completer));
            self->deliver();
            self->resume_reading();
        });
    }

    // The single outbox keeps messages in the order their handlers reach the strand. Completion is
    // reported by the write loop, after the message was written or refused.
    void send(WebSocketMessage message, Completer<WebSocketResult<void>> completer) override
    {
        asio::post(executor(), [self = this->shared_from_this(), message = std::move(message),
                                completer = std::move(completer)]() mutable {
            self->outbox.emplace_back(std::move(message), std::move(completer));
            if (!self->writing) {
                // Set before the loop is spawned, so a further send finds it set and just adds to
                // the queue.
                self->writing = true;
                asio::co_spawn(self->executor(), self->write_loop(), asio::detached);
            }
        });
    }

    // Closing the TCP socket makes pending reads and writes finish with an error, which lets the
    // loops end and release their hold on the object.
    void cut() override
    {
        asio::post(executor(), [self = this->shared_from_this()] {
            error_code ignored;
            self->ws.next_layer().tcp().socket().close(ignored);
        });
    }

    Strand strand;
    // Without the compression extension, which the service does not speak.
    websocket::stream<ByteStream, false> ws;

private:
    // Hands waiting messages to waiting receivers; once the inbox is empty after the socket ended,
    // every receiver gets the error that ended it.
    void deliver()
    {
        while (!waiters.empty()) {
            // Given-up receivers are dropped before a message is taken from the inbox, so no
            // message is lost to a call that nobody awaits.
            if (waiters.front().aborted()) {
                waiters.pop_front();
                continue;
            }
            // The inbox comes before the end of the socket: with two messages waiting and the
            // socket ended, three receivers get the two messages and then the error.
            if (!inbox.empty()) {
                auto waiter = std::move(waiters.front());
                waiters.pop_front();
                auto message = std::move(inbox.front());
                inbox.pop_front();
                waiter.complete(std::move(message));
            } else if (ended) {
                auto waiter = std::move(waiters.front());
                waiters.pop_front();
                waiter.complete(std::unexpected(*ended));
            } else {
                return;
            }
        }
    }

    void resume_reading()
    {
        // Starts a loop only when none runs, no read error has ended the socket and there is room.
        // Calling it at other times does nothing, so callers need not check first.
        if (!reading && !ended && inbox.size() < inbox_limit) {
            reading = true;
            asio::co_spawn(executor(), read_loop(), asio::detached);
        }
    }

    asio::awaitable<void> read_loop()
    {
        // Keeps the socket alive while the loop is suspended in a read; the coroutine itself holds
        // just a plain this.
        auto self = this->shared_from_this();
        // The limit is checked between reads, and control frames enter the inbox during one. With
        // 63 waiting, a read that meets three pings before its text message leaves 67, and the
        // loop then pauses.
        while (inbox.size() < inbox_limit) {
            // A new buffer for each message, because async_read appends to what the buffer already
            // holds.
            beast::flat_buffer buffer;
            auto [error, size] = co_await ws.async_read(buffer, tuple_awaitable);
            if (error == asio::error::operation_aborted && closing) {
                break;  // our closing handshake reads the peer's close and ends the socket
            }
            if (error) {
                // After a close by the peer, the callback has already queued the Close message, so
                // receivers see that message first and this error after it.
                ended = socket_error(error);
                break;
            }
            auto kind = ws.got_text() ? WebSocketMessage::Kind::Text : WebSocketMessage::Kind::Binary;
            inbox.push_back(WebSocketMessage{kind, beast::buffers_to_string(buffer.data())});
            deliver();
        }
        // Cleared on a pause as well as on an end, so that the next receive can start a new loop.
        // The deliver() that follows passes a fresh error to receivers already waiting.
        reading = false;
        deliver();
    }

    // Sends one message at a time until the outbox is empty. Nothing is awaited between the last
    // emptiness test and clearing the flag, so no send on the strand can slip in between and be
    // left without a loop.
    asio::awaitable<void> write_loop()
    {
        auto self = this->shared_from_this();
        while (!outbox.empty()) {
            // Moved into the coroutine's frame, where the text stays put for the whole write; the
            // asio::buffer below is a mere view of it.
            auto [message, completer] = std::move(outbox.front());
            outbox.pop_front();
            // Once writing has ended, messages still queued are answered with the same error and
            // the stream is not touched.
            if (write_ended) {
                completer.complete(std::unexpected(*write_ended));
                continue;
            }
            error_code error;
            bool const control = message.kind != WebSocketMessage::Kind::Text && message.kind != WebSocketMessage::Kind::Binary;
            // The protocol allows 125 bytes of control payload. A close spends two of them on its
            // code, leaving 123 for the reason. Beast's fixed-size strings would throw on longer
            // text, so it is refused here; that fails this one message and leaves the socket
            // usable.
            if (control && message.data.size() > (message.kind == WebSocketMessage::Kind::Close ? 123u : 125u)) {
                completer.complete(std::unexpected(
                    WebSocketError{WebSocketError::Kind::Failed, "a control message holds at most 125 bytes"}));
                continue;
            }
            switch (message.kind) {
            case WebSocketMessage::Kind::Text:
            case WebSocketMessage::Kind::Binary: {
                // Sets the type of the message written next, so it must come before the write.
                ws.text(message.kind == WebSocketMessage::Kind::Text);
                std::tie(error, std::ignore) = co_await ws.async_write(asio::buffer(message.data), tuple_awaitable);
                break;
            }
            case WebSocketMessage::Kind::Ping:
                std::tie(error) = co_await ws.async_ping(websocket::ping_data(message.data), tuple_awaitable);
                break;
            case WebSocketMessage::Kind::Pong:
                std::tie(error) = co_await ws.async_pong(websocket::ping_data(message.data), tuple_awaitable);
                break;
            case WebSocketMessage::Kind::Close: {
                // Code 0 is Beast's "none": the close frame then goes out empty, without the
                // reason.
                websocket::close_reason why(static_cast<websocket::close_code>(message.close_code),
                                            beast::string_view(message.data));
                // Set before the close starts, because the close aborts a pending read and the
                // read loop consults this flag to tell that abort from a failure.
                closing = true;
                std::tie(error) = co_await ws.async_close(why, tuple_awaitable);
                if (!error) {
                    // A close that succeeded ends writing too, so sends queued behind it fail with
                    // Closed.
                    write_ended = WebSocketError{WebSocketError::Kind::Closed, "the socket was closed"};
                    end_after_close();
                }
                break;
            }
            }
            if (error) {
                // The first stream error is final for writing; the loop goes on only to answer the
                // remaining messages.
                write_ended = socket_error(error);
                completer.complete(std::unexpected(*write_ended));
            } else {
                completer.complete({});
            }
        }
        writing = false;
    }

    // Reads the reason the stream stored when it parsed the peer's close. A close frame without a
    // code is reported as 1005, the protocol's number for "no status received"; a code of 1000
    // stays 1000.
    WebSocketMessage peer_close() const
    {
        auto const& why = ws.reason();
        auto const code = static_cast<std::uint16_t>(why.code);
        return WebSocketMessage{WebSocketMessage::Kind::Close, std::string(why.reason.data(), why.reason.size()),
                                code == 0 ? std::uint16_t{1005} : code};
    }

    // The closing handshake we started has read the peer's close: receivers still get that close
    // (unless the read loop already passed it on), then the end.
    void end_after_close()
    {
        if (!peer_closed) {
            peer_closed = true;
            inbox.push_back(peer_close());
        }
        // An error the read loop has already recorded is kept.
        if (!ended) {
            ended = WebSocketError{WebSocketError::Kind::Closed, "the socket was closed"};
        }
        deliver();
    }

    std::deque<WebSocketMessage> inbox;
    // Several receives may wait at once; they are served in the order they were queued.
    std::deque<Completer<WebSocketResult<WebSocketMessage>>> waiters;
    // The end of reading, kept apart from write_ended: a failed write does not by itself stop
    // messages from being received.
    std::optional<WebSocketError> ended;
    bool reading = false;
    bool peer_closed = false;
    bool closing = false;

    std::deque<std::pair<WebSocketMessage, Completer<WebSocketResult<void>>>> outbox;
    std::optional<WebSocketError> write_ended;
    bool writing = false;
};

// One opening under way, touched only on its strand.
struct Opening {
    // The resolver and the timer run their handlers on the strand, so the flags below need no
    // lock.
    Opening(Strand strand, Completer<WebSocketResult<WebSocket>> completer)
        : completer(std::move(completer)), resolver(strand), timer(strand)
    {
    }

    Completer<WebSocketResult<WebSocket>> completer;
    tcp::resolver resolver;
    asio::steady_timer timer;
    // Empty until open() starts and again once it has succeeded, so a late abort cannot close a
    // connection that now belongs to the caller.
    std::move_only_function<void()> close_connection;
    bool timed_out = false;
    bool finished = false;

    // Interrupts the pending step without completing the call. The step then returns to open(),
    // which reports the outcome through fail().
    void stop()
    {
        resolver.cancel();
        if (close_connection) {
            close_connection();
        }
    }

    void fail(WebSocketError error)
    {
        finished = true;
        timer.cancel();
        // The timeout replaces the error given, since a step cut short by it fails with some
        // unrelated text such as a cancelled operation.
        if (timed_out) {
            error = WebSocketError{WebSocketError::Kind::TimedOut, "the WebSocket did not open in time"};
        }
        completer.complete(std::unexpected(std::move(error)));
    }
};

struct Target {
    Url url;
    bool secure;
    std::string host;       // for resolution and certificate checks
    std::string host_header;
    std::string port;
    std::string path_and_query;
};

std::optional<Target> target_of(Url const& url)
{
    auto const scheme = url.scheme();
    bool const secure = scheme == "wss" || scheme == "https";
    if (!secure && scheme != "ws" && scheme != "http") {
        return std::nullopt;
    }
    auto const port = url.port_or_default();
    if (url.host().empty() || !port) {
        return std::nullopt;
    }
    Target target{url, secure, bare_host(url.host()), std::string(url.host()), std::to_string(*port), std::string(url.path())};
    if (url.port()) {
        target.host_header += fmt::format(":{}", *url.port());
    }
    if (auto query = url.query()) {
        target.path_and_query += fmt::format("?{}", *query);
    }
    return target;
}

// Takes the steps in turn: resolve, connect, TLS if wanted, upgrade. Every early exit goes through
// fail(), so the call is completed once. The parameters are taken by value because the coroutine
// outlives connect().
asio::awaitable<void> open(std::shared_ptr<CookieProvider> cookies, std::shared_ptr<Socket> socket,
                           std::shared_ptr<Opening> opening, Target target, Request request)
{
    auto& ws = socket->ws;
    auto& connection = ws.next_layer().tcp();
    opening->close_connection = [socket] {
        error_code ignored;
        socket->ws.next_layer().tcp().socket().close(ignored);
    };
    // A step that ends after the opening was abandoned or timed out goes no further.
    auto abandoned = [&opening] { return opening->completer.aborted() || opening->timed_out; };
    auto const abandonment = WebSocketError{WebSocketError::Kind::Failed, "the opening was abandoned"};
    if (abandoned()) {
        opening->fail(abandonment);
        co_return;
    }

    auto [resolve_error, endpoints] = co_await opening->resolver.async_resolve(target.host, target.port, tuple_awaitable);
    if (resolve_error) {
        opening->fail({WebSocketError::Kind::Unanswered, fmt::format("the host {} could not be found: {}", target.host,
                                                                     resolve_error.message())});
        co_return;
    }
    auto [connect_error, endpoint] = co_await connection.async_connect(endpoints, tuple_awaitable);
    // Tested before the connect error, because stop() closes the socket and the resulting error
    // would otherwise hide the reason.
    if (abandoned()) {
        opening->fail(abandonment);
        co_return;
    }
    if (connect_error) {
        opening->fail({WebSocketError::Kind::Unanswered,
                       fmt::format("could not connect to {}: {}", target.host_header, connect_error.message())});
        co_return;
    }
    // Small messages go out at once instead of waiting to be joined with later data.
    connection.socket().set_option(tcp::no_delay(true));

    if (auto* secure = ws.next_layer().tls()) {
        auto& tls = *secure;
        error_code address_error;
        asio::ip::make_address(target.host, address_error);
        // Names go in the server name indication; addresses may not.
        if (address_error && !SSL_set_tlsext_host_name(tls.native_handle(), target.host.c_str())) {
            opening->fail({WebSocketError::Kind::Unanswered, "the server name could not be set"});
            co_return;
        }
        // Must be set before the handshake, during which the certificate is checked against the
        // host; hence the form without brackets.
        tls.set_verify_callback(asio::ssl::host_name_verification(target.host));
        auto [tls_error] = co_await tls.async_handshake(asio::ssl::stream_base::client, tuple_awaitable);
        if (tls_error) {
            opening->fail({WebSocketError::Kind::Unanswered, fmt::format("the TLS handshake failed: {}", tls_error.message())});
            co_return;
        }
    }

    if (abandoned()) {
        opening->fail(abandonment);
        co_return;
    }

    // The caller's headers, then a Cookie from the provider unless the caller set one. Nothing of
    // these is logged: they carry the bearer token, the grant and the access cookie.
    std::vector<Header> headers = request.headers();
    if (cookies && !request.header_value("Cookie")) {
        if (auto cookie = cookies->cookies(target.url)) {
            headers.push_back(Header{"Cookie", *cookie, true});
        }
    }
    // Beast calls this while it builds the upgrade request. Since set() replaces a field of the
    // same name, the later of two headers with one name is what goes out.
    ws.set_option(websocket::stream_base::decorator([headers = std::move(headers)](websocket::request_type& upgrade) {
        for (auto const& header : headers) {
            upgrade.set(header.name, header.value);
        }
    }));
    websocket::response_type reply;
    // The reply is filled in on a refusal too, and handshake_error() takes the HTTP status from
    // it.
    auto [upgrade_error] = co_await ws.async_handshake(reply, target.host_header, target.path_and_query, tuple_awaitable);
    if (upgrade_error) {
        opening->fail(handshake_error(upgrade_error, reply));
        co_return;
    }
    // The upgrade may succeed just as the limit passes or the caller gives up; stop() has then
    // closed the connection, so it must not be handed out.
    if (abandoned()) {
        opening->fail(abandonment);
        co_return;
    }
    // Set before the timer is cancelled, as a timer handler that is already queued can no longer
    // be cancelled and looks at this flag instead.
    opening->finished = true;
    opening->timer.cancel();
    opening->close_connection = nullptr;

    socket->reply = to_response(reply);
    if (cookies) {
        std::vector<std::string> set_cookies;
        for (auto const& field : reply) {
            if (field.name() == http::field::set_cookie) {
                set_cookies.emplace_back(field.value());
            }
        }
        if (!set_cookies.empty()) {
            // Stored before the call completes, so a request made on its result can already carry
            // these cookies.
            cookies->set_cookies(target.url, set_cookies);
        }
    }
    // Reading begins before the caller has the socket; what arrives in between waits in the inbox.
    socket->start();
    opening->completer.complete(WebSocket(std::move(socket)));
}

}  // namespace

WebSocket::WebSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Leaves the source without an implementation, hence the null checks in the assignment and the
// destructor. The other methods need a socket that has not been moved from.
WebSocket::WebSocket(WebSocket&&) noexcept = default;

WebSocket& WebSocket::operator=(WebSocket&& other) noexcept
{
    // Without this test, assigning a socket to itself would cut its own connection.
    if (this != &other) {
        if (impl_) {
            impl_->cut();
        }
        impl_ = std::move(other.impl_);
    }
    return *this;
}

// Letting go of the pointer would not be enough: a running read loop holds its own and would keep
// the connection open.
WebSocket::~WebSocket()
{
    if (impl_) {
        impl_->cut();
    }
}

Response const& WebSocket::upgrade_reply() const { return impl_->reply; }

Call<WebSocketResult<WebSocketMessage>> WebSocket::receive()
{
    Completer<WebSocketResult<WebSocketMessage>> completer;
    impl_->receive(completer);
    return completer.call();
}

Call<WebSocketResult<void>> WebSocket::send(WebSocketMessage message)
{
    Completer<WebSocketResult<void>> completer;
    // A close sent as a message takes the same path as close(), with its data as the reason.
    if (message.kind == WebSocketMessage::Kind::Close) {
        return close(message.close_code, std::move(message.data));
    }
    impl_->send(std::move(message), completer);
    return completer.call();
}

// Goes through the outbox, so messages sent earlier are written first. Success means the closing
// handshake is complete.
Call<WebSocketResult<void>> WebSocket::close(std::uint16_t code, std::string reason)
{
    Completer<WebSocketResult<void>> completer;
    impl_->send(WebSocketMessage{WebSocketMessage::Kind::Close, std::move(reason), code}, completer);
    return completer.call();
}

// Problems that show before any connection is tried return a call that is already complete.
// Everything after that runs in open() on a new strand, shared by the opening and the socket that
// comes of it.
Call<WebSocketResult<WebSocket>> WebSocketClient::connect(Request request, Upgrade options) const
{
    using Result = WebSocketResult<WebSocket>;
    if (auto problem = request.problem()) {
        return Call<Result>::ready(std::unexpected(
            WebSocketError{WebSocketError::Kind::Unanswered, fmt::format("the upgrade request could not be built: {}", problem->message)}));
    }
    auto target = target_of(request.url());
    if (!target) {
        return Call<Result>::ready(std::unexpected(WebSocketError{
            WebSocketError::Kind::Unanswered, fmt::format("{} is not a WebSocket URL", request.url().text())}));
    }
    if (target->secure) {
        if (auto const& secured = impl_->secure_context(); !secured) {
            return Call<Result>::ready(std::unexpected(WebSocketError{
                WebSocketError::Kind::Failed, fmt::format("TLS could not be configured: {}", secured.error().message)}));
        }
    }

    Strand strand = asio::make_strand(io_context(impl_->runtime));
    Completer<Result> completer;
    auto opening = std::make_shared<Opening>(strand, completer);
    // An abort may come from any thread, so it is posted to the strand where the opening's state
    // lives.
    completer.set_abort([opening, strand] { asio::post(strand, [opening] { opening->stop(); }); });
    // One limit covers the whole opening, from name resolution to the upgrade's reply. Without it
    // no timer is started.
    if (options.time_limit) {
        opening->timer.expires_after(*options.time_limit);
        opening->timer.async_wait([opening](error_code error) {
            // A cancelled timer arrives with an error and is ignored.
            if (!error && !opening->finished) {
                opening->timed_out = true;
                opening->stop();
            }
        });
    }

    // Asio's own TLS stream: Beast's wrapper declares its teardown twice, which clang cannot tell
    // apart.
    auto socket = target->secure ? std::make_shared<Socket>(strand, ByteStream(ByteStream::Tls(beast::tcp_stream(strand), impl_->ssl)))
                                 : std::make_shared<Socket>(strand, ByteStream(beast::tcp_stream(strand)));
    asio::co_spawn(strand, open(impl_->cookies, std::move(socket), opening, std::move(*target), std::move(request)), asio::detached);
    return completer.call();
}

IoRuntime const& WebSocketClient::runtime() const { return impl_->runtime; }

std::expected<WebSocketClient, HttpClientError> WebSocketClientBuilder::build(IoRuntime runtime) const
{
    // The TLS settings are copied, not yet applied, so a fault in them appears at the first secure
    // connect and not here.
    return WebSocketClient(std::make_shared<WebSocketClient::Impl>(std::move(runtime), tls_, cookies_));
}

std::expected<WebSocketClientBuilder, HttpClientError> websocket_client_builder()
{
    // The upgrade is an HTTP/1.1 request, so that is the one protocol named.
    auto config = tls({"http/1.1"});
    if (!config) {
        return std::unexpected(HttpClientError::tls(std::move(config.error())));
    }
    return WebSocketClientBuilder(std::move(*config));
}

}  // namespace api
