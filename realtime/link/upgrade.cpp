// The WebSocket upgrade on the endpoint's WebSocket client, the acknowledgement, and the open
// socket that the connection task owns afterwards.
#include <mutex>

#include <fmt/format.h>

#include "api/websocket.h"
#include "realtime/link/envelope.h"
#include "realtime/link/open.h"
#include "util/log.h"

namespace realtime::link {

namespace {

OpenError open_error(api::WebSocketError const& error)
{
    using Kind = api::WebSocketError::Kind;
    switch (error.kind) {
    case Kind::Declined: return OpenError::declined(error.status);
    case Kind::NoAcceptance: return OpenError::incomplete("the key's acceptance");
    default: return OpenError::unanswered(error.message);
    }
}

// The open socket, read in a loop of receives that hand every message to the task's sink.
class WebSocketLink final : public Socket {
public:
    explicit WebSocketLink(api::WebSocket socket) : state_(std::make_shared<State>(std::move(socket))) {}
    ~WebSocketLink() override
    {
        std::lock_guard lock(state_->mutex);
        state_->sink = nullptr;  // dropping the last holder of the socket cuts it
    }

    void start(std::move_only_function<void(SocketEvent)> sink) override
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->sink = std::move(sink);
        }
        receive(state_);
    }

    void send(std::string text) override
    {
        auto sending = state_->socket.send(api::WebSocketMessage::text(std::move(text)));
        sending.on_done([weak = std::weak_ptr<State>(state_)](api::WebSocketResult<void> sent) {
            if (auto state = weak.lock(); state && !sent) {
                state->tell(SocketEvent{SocketEvent::Kind::SendFailed, sent.error().message});
            }
        });
        sending.detach();
    }

    void close() override
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->sink = nullptr;
        }
        // The close runs to its end on its own; the state stays alive until then.
        auto closing = state_->socket.close(1000);
        closing.on_done([state = state_](api::WebSocketResult<void> closed) {
            if (!closed) {
                util::log::debug("realtime::connection", "the realtime socket did not close cleanly: {}",
                                 closed.error().message);
            }
        });
        closing.detach();
    }

private:
    struct State {
        explicit State(api::WebSocket socket) : socket(std::move(socket)) {}

        void tell(SocketEvent event)
        {
            std::lock_guard lock(mutex);
            if (sink) {
                sink(std::move(event));
            }
        }

        std::mutex mutex;
        api::WebSocket socket;
        std::move_only_function<void(SocketEvent)> sink;
    };

    static void receive(std::shared_ptr<State> const& state)
    {
        auto next = state->socket.receive();
        next.on_done([weak = std::weak_ptr<State>(state)](api::WebSocketResult<api::WebSocketMessage> message) {
            auto state = weak.lock();
            if (!state) {
                return;
            }
            if (!message) {
                bool const ended = message.error().kind == api::WebSocketError::Kind::Closed;
                state->tell(SocketEvent{ended ? SocketEvent::Kind::Ended : SocketEvent::Kind::ReadFailed,
                                        ended ? std::string() : message.error().message});
                return;
            }
            using Kind = api::WebSocketMessage::Kind;
            switch (message->kind) {
            case Kind::Text: state->tell(SocketEvent{SocketEvent::Kind::Text, std::move(message->data)}); break;
            case Kind::Binary: state->tell(SocketEvent{SocketEvent::Kind::Binary, {}}); break;
            case Kind::Ping: state->tell(SocketEvent{SocketEvent::Kind::Ping, {}}); break;
            case Kind::Pong: state->tell(SocketEvent{SocketEvent::Kind::Pong, {}}); break;
            case Kind::Close: state->tell(SocketEvent{SocketEvent::Kind::Close, {}}); return;
            }
            receive(state);
        });
        next.detach();
    }

    std::shared_ptr<State> state_;
};

// Exactly one message, which must be a "connection_ack" event. A ping that comes first is answered
// by the socket but still counts as that message.
Opened acknowledged(api::WebSocket socket, api::WebSocketResult<api::WebSocketMessage> first)
{
    if (!first) {
        if (first.error().kind == api::WebSocketError::Kind::Closed) {
            return std::unexpected(OpenError::unacknowledged());
        }
        return std::unexpected(OpenError::socket_failed(first.error().message));
    }
    if (first->kind != api::WebSocketMessage::Kind::Text) {
        return std::unexpected(OpenError::unacknowledged());
    }
    auto envelope = read_envelope(first->data);
    if (!envelope || envelope->type != "connection_ack") {
        return std::unexpected(OpenError::unacknowledged());
    }
    return std::make_unique<WebSocketLink>(std::move(socket));
}

}  // namespace

api::Call<Opened> upgrade(Endpoint const& endpoint, std::string grant)
{
    api::Request request(api::Method::Get, endpoint.socket);
    // The grant is the socket's only credential: it travels in the subprotocol offer, marked
    // sensitive so that no log or debug output ever shows it.
    request.header("Sec-WebSocket-Protocol", fmt::format("{}, grant.{}", subprotocol, grant), true);
    return endpoint.upgrade_client.connect(std::move(request))
        .then([](api::WebSocketResult<api::WebSocket> socket) -> api::Call<Opened> {
            if (!socket) {
                return api::Call<Opened>::ready(std::unexpected(open_error(socket.error())));
            }
            auto protocol = socket->upgrade_reply().header_value("Sec-WebSocket-Protocol");
            if (!protocol || *protocol != subprotocol) {
                return api::Call<Opened>::ready(std::unexpected(OpenError::incomplete("the application subprotocol")));
            }
            auto held = std::make_shared<std::optional<api::WebSocket>>(std::move(*socket));
            return (*held)->receive().map([held](api::WebSocketResult<api::WebSocketMessage> first) {
                return acknowledged(std::move(**held), std::move(first));
            });
        });
}

}  // namespace realtime::link
