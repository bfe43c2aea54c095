#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "api/call.h"
#include "api/error.h"
#include "api/http.h"
#include "api/http_client.h"
#include "api/runtime.h"
#include "api/tls.h"

// The client side of WebSockets (RFC 6455) over HTTP/1.1: the upgrade request with the caller's
// headers, then whole text and binary messages, pings, pongs and the closing handshake. Sockets run
// on the I/O runtime; every operation is a `Call` whose value is delivered on a runtime worker, so
// a coroutine task, a callback chain or a plain thread (`wait`) can use them alike.
namespace api {

struct WebSocketMessage {
    enum class Kind { Text, Binary, Ping, Pong, Close };
    Kind kind = Kind::Text;
    // The text, the bytes, the ping or pong payload, or the closing reason.
    std::string data;
    // Close only: the code the peer gave, 1005 ("no status") when it gave none.
    std::uint16_t close_code = 0;

    static WebSocketMessage text(std::string data) { return {Kind::Text, std::move(data)}; }
    static WebSocketMessage binary(std::string data) { return {Kind::Binary, std::move(data)}; }
    static WebSocketMessage ping(std::string data = {}) { return {Kind::Ping, std::move(data)}; }
    static WebSocketMessage pong(std::string data = {}) { return {Kind::Pong, std::move(data)}; }

    friend bool operator==(WebSocketMessage const&, WebSocketMessage const&) = default;
};

struct WebSocketError {
    enum class Kind {
        Unanswered,    // the request could not be built or sent, or no reply head came back
        Declined,      // the upgrade was answered with a status other than 101
        NoAcceptance,  // the 101 reply lacked the key's acceptance, or had a wrong one
        NotUpgraded,   // the 101 reply did not take the connection over (Upgrade, Connection, version)
        TimedOut,      // the opening passed its time limit
        Closed,        // the socket has closed: the closing handshake ended it or the stream ended
        Failed,        // any other failure of the socket
    };
    Kind kind;
    std::string message;
    // Declined only: the reply's status.
    std::uint16_t status = 0;
};

template <typename T>
using WebSocketResult = std::expected<T, WebSocketError>;

// One open socket. Owned by one holder; dropping it cuts the connection without a closing
// handshake (call `close` first for a clean end). Operations may be started from any thread. Like
// every network object of the runtime, a socket and its calls are dropped before the runtime.
class WebSocket {
public:
    WebSocket(WebSocket&&) noexcept;
    WebSocket& operator=(WebSocket&&) noexcept;
    ~WebSocket();

    // The 101 reply that opened the socket (its Sec-WebSocket-Protocol, its cookies).
    Response const& upgrade_reply() const;

    // The next message in the order received, pings, pongs and the peer's close included (the
    // socket answers pings and the close on its own). After the close or a failure, every call
    // gives the error that ended the socket. A dropped receive loses no message.
    Call<WebSocketResult<WebSocketMessage>> receive();

    // Sends one whole message (text, binary, ping or pong); sends go out in the order started.
    Call<WebSocketResult<void>> send(WebSocketMessage message);

    // Sends a close with `code` and `reason` and waits for the peer's close.
    Call<WebSocketResult<void>> close(std::uint16_t code = 1000, std::string reason = {});

    // Made only by `WebSocketClient::connect` (the Impl is private to it).
    struct Impl;
    explicit WebSocket(std::shared_ptr<Impl> impl);

private:
    std::shared_ptr<Impl> impl_;
};

struct Upgrade {
    // The longest the opening (name resolution, connection, TLS, request and reply) may take.
    std::optional<std::chrono::milliseconds> time_limit;
};

// Opens WebSockets with the program's TLS settings offering only "http/1.1", so that an upgrade
// always travels over HTTP/1.1. Cheap to copy.
class WebSocketClient {
public:
    // GETs `request`'s URL (ws, wss, http or https; the secure ones over TLS) with the upgrade
    // headers and the request's own (Authorization, Sec-WebSocket-Protocol, Cookie...; their values
    // are never logged). A request with a header value that cannot be sent fails as `Unanswered`
    // with nothing sent. Dropping the Call abandons the opening.
    Call<WebSocketResult<WebSocket>> connect(Request request, Upgrade options = {}) const;

    IoRuntime const& runtime() const;

    struct Impl;

private:
    friend class WebSocketClientBuilder;
    explicit WebSocketClient(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

class WebSocketClientBuilder {
public:
    explicit WebSocketClientBuilder(TlsConfig tls) : tls_(std::move(tls)) {}

    // Guarded deployments install the access gate here, as on the HTTP client.
    WebSocketClientBuilder& cookie_provider(std::shared_ptr<CookieProvider> provider)
    {
        cookies_ = std::move(provider);
        return *this;
    }

    TlsConfig const& tls_config() const { return tls_; }

    [[nodiscard]] std::expected<WebSocketClient, HttpClientError> build(IoRuntime runtime) const;

private:
    TlsConfig tls_;
    std::shared_ptr<CookieProvider> cookies_;
};

// The builder of the WebSocket client: ALPN "http/1.1" only.
[[nodiscard]] std::expected<WebSocketClientBuilder, HttpClientError> websocket_client_builder();

}  // namespace api
