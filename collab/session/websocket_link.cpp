/*
 * Opens the collaboration WebSocket and turns what happens on it into a stream of socket events. A
 * successful upgrade is wrapped in a shared ClientSocket, which an OwnedSocket holds for the
 * connection task. Starting it stores the handler and begins a chain in which each finished
 * receive starts the next. Receive results and failed sends meet in one delivery method, which
 * lets nothing through after the first ending event. The handler has to be set by start before
 * anything is sent, because delivery calls it unchecked.
 */
#include <mutex>

#include <boost/beast/http/status.hpp>
#include <fmt/format.h>

#include "api/websocket.h"
#include "collab/session/websocket_link.h"

namespace collab::session {
namespace {

// The collaboration socket over the REST layer's WebSocket client. Completions arrive on the
// runtime's workers; each receive is started from a fresh job of the runtime, so a socket whose
// messages are all buffered already never nests one completion in another.
class ClientSocket : public std::enable_shared_from_this<ClientSocket> {
public:
    ClientSocket(api::WebSocket socket, api::IoRuntime runtime) : socket_(std::move(socket)), runtime_(std::move(runtime)) {}

    void start(std::function<void(SocketEvent)> deliver)
    {
        {
            // The lock is released before receiving begins: a completion takes the same
            // non-recursive mutex in deliver, and it must find the handler already stored.
            std::lock_guard lock(mutex_);
            deliver_ = std::move(deliver);
        }
        receive_next();
    }

    void send(Bytes message)
    {
        auto call = socket_.send(api::WebSocketMessage::binary(std::string(message.begin(), message.end())));
        // Only a failure is reported; a successful send is silent. The weak pointer keeps a
        // pending send from prolonging the socket's life, so a failure after the owner has gone is
        // dropped.
        call.on_done([weak = weak_from_this()](api::WebSocketResult<void> result) {
            if (auto self = weak.lock(); self && !result) {
                self->deliver(socket_event::SendFailed{result.error().message});
            }
        });
        call.detach();
    }

    void close(std::move_only_function<void(std::optional<std::string>)> done)
    {
        auto call = socket_.close();
        // Unlike send and receive, this holds a strong reference: the owner may drop the socket
        // right after asking for the close, and done still gets its answer. The outcome goes to
        // done alone, empty on success or the error's text, and leaves ended_ untouched.
        call.on_done([self = shared_from_this(), done = std::move(done)](api::WebSocketResult<void> result) mutable {
            done(result ? std::nullopt : std::optional<std::string>(result.error().message));
        });
        call.detach();
    }

private:
    // Hands on one event; after the first that ends the socket nothing more is delivered.
    bool deliver(SocketEvent event)
    {
        std::function<void(SocketEvent)> to;
        {
            std::lock_guard lock(mutex_);
            if (ended_) {
                return false;
            }
            // Binary and Heard leave the socket running; every other event ends it, a failed send
            // included. If a send fails and the pending receive then fails too, the first is
            // delivered and the second returns false.
            ended_ = !std::holds_alternative<socket_event::Binary>(event) && !std::holds_alternative<socket_event::Heard>(event);
            to = deliver_;
        }
        // Called on a copy and outside the lock, so a handler that leads back into deliver doesn't
        // deadlock.
        to(std::move(event));
        return true;
    }

    // Keeps a single receive pending: the next one is posted only from the completion of the last.
    // A second start would break this by running two chains at once.
    void receive_next()
    {
        auto call = socket_.receive();
        call.on_done([weak = weak_from_this()](api::WebSocketResult<api::WebSocketMessage> result) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // Stays false after a close or an error, and also when deliver refuses the message
            // because a failed send has already ended the socket; the chain then stops.
            bool more = false;
            if (!result) {
                self->deliver(result.error().kind == api::WebSocketError::Kind::Closed ? SocketEvent(socket_event::Closed{})
                                                                                        : SocketEvent(socket_event::Failed{result.error().message}));
            } else if (result->kind == api::WebSocketMessage::Kind::Close) {
                self->deliver(socket_event::Closed{});
            } else if (result->kind == api::WebSocketMessage::Kind::Binary) {
                more = self->deliver(socket_event::Binary{Bytes(result->data.begin(), result->data.end())});
            } else {
                // The payload of any other message is dropped; the handler learns only that
                // something arrived.
                more = self->deliver(socket_event::Heard{});
            }
            if (more) {
                self->runtime_.post([weak] {
                    if (auto self = weak.lock()) {
                        self->receive_next();
                    }
                });
            }
        });
        call.detach();
    }

    api::WebSocket socket_;
    api::IoRuntime runtime_;
    // Guards deliver_ and ended_, which a send's and a receive's completion may reach from
    // different workers at once.
    std::mutex mutex_;
    std::function<void(SocketEvent)> deliver_;
    bool ended_ = false;
};

// The task owns its socket alone; the part that completions reach is shared, so that one arriving
// after the socket was dropped finds it gone.
class OwnedSocket : public Socket {
public:
    explicit OwnedSocket(std::shared_ptr<ClientSocket> socket) : socket_(std::move(socket)) {}
    void start(std::function<void(SocketEvent)> deliver) override { socket_->start(std::move(deliver)); }
    void send(Bytes message) override { socket_->send(std::move(message)); }
    void close(std::move_only_function<void(std::optional<std::string>)> done) override { socket_->close(std::move(done)); }

private:
    std::shared_ptr<ClientSocket> socket_;
};

class ClientUpgrades : public Upgrades {
public:
    explicit ClientUpgrades(api::WebSocketClient client) : client_(std::move(client)) {}

    api::Call<Handshake> handshake(api::Url const& url) override
    {
        return client_.connect(api::Request(api::Method::Get, url)).map([runtime = client_.runtime()](api::WebSocketResult<api::WebSocket> opened) -> Handshake {
            if (opened) {
                // The ClientSocket must be made by make_shared, since weak_from_this and
                // shared_from_this need a shared owner. Receiving waits for start, as no handler
                // exists yet.
                return std::make_unique<OwnedSocket>(std::make_shared<ClientSocket>(std::move(*opened), runtime));
            }
            return std::unexpected(handshake_failure(opened.error()));
        });
    }

private:
    api::WebSocketClient client_;
};

}  // namespace

std::string handshake_failure(api::WebSocketError const& error)
{
    using Kind = api::WebSocketError::Kind;
    // The status is cast to Beast's enum only to look up its reason phrase, so 404 reads "(HTTP
    // 404 Not Found)".
    switch (error.kind) {
    case Kind::Declined:
        return fmt::format("the handshake was refused (HTTP {} {})", error.status,
                           std::string_view(boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(error.status))));
    case Kind::NoAcceptance: return "the handshake was answered without the key's acceptance";
    case Kind::NotUpgraded: return "the connection was not upgraded: " + error.message;
    case Kind::TimedOut: return "the handshake timed out";
    default: return "the handshake was not answered: " + error.message;
    }
}

std::shared_ptr<Upgrades> websocket_upgrades(api::WebSocketClient client)
{
    return std::make_shared<ClientUpgrades>(std::move(client));
}

}  // namespace collab::session
