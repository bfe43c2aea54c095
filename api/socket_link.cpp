// An open WebSocket held by a connection task: its events pushed, its writes sent in order.

#include "api/socket_link.h"

#include <mutex>

namespace api {
namespace {

// The part of a link that completions reach. The link holds it, receives and sends hold it weakly
// (so dropping the link cuts the socket at once), and a close holds it until the handshake is over.
struct LinkState {
    LinkState(WebSocket socket, IoRuntime runtime) : socket(std::move(socket)), runtime(std::move(runtime)) {}

    // Under the lock, so that no event is being handed on once the events were stopped.
    void tell(SocketEvent event)
    {
        std::lock_guard lock(mutex);
        if (sink) {
            sink(std::move(event));
        }
    }

    void stop_events()
    {
        std::lock_guard lock(mutex);
        sink = nullptr;
    }

    WebSocket socket;
    IoRuntime runtime;
    std::mutex mutex;
    std::move_only_function<void(SocketEvent)> sink;
};

SocketEvent event_of(WebSocketResult<WebSocketMessage> received)
{
    using Kind = SocketEvent::Kind;
    if (!received) {
        if (received.error().kind == WebSocketError::Kind::Closed) {
            return {Kind::Ended, {}};
        }
        return {Kind::ReadFailed, std::move(received.error().message)};
    }
    switch (received->kind) {
    case WebSocketMessage::Kind::Text: return {Kind::Text, std::move(received->data)};
    case WebSocketMessage::Kind::Binary: return {Kind::Binary, std::move(received->data)};
    case WebSocketMessage::Kind::Ping: return {Kind::Ping, std::move(received->data)};
    case WebSocketMessage::Kind::Pong: return {Kind::Pong, std::move(received->data)};
    case WebSocketMessage::Kind::Close: break;
    }
    return {Kind::Close, std::move(received->data)};
}

void receive(std::shared_ptr<LinkState> const& state)
{
    auto next = state->socket.receive();
    next.on_done([weak = std::weak_ptr<LinkState>(state)](WebSocketResult<WebSocketMessage> received) {
        auto state = weak.lock();
        if (!state) {
            return;
        }
        auto event = event_of(std::move(received));
        bool const more = !event.ends_reading();
        state->tell(std::move(event));
        if (more) {
            state->runtime.post([weak] {
                if (auto state = weak.lock()) {
                    receive(state);
                }
            });
        }
    });
    next.detach();
}

class WebSocketLink final : public SocketLink {
public:
    WebSocketLink(WebSocket socket, IoRuntime runtime)
        : state_(std::make_shared<LinkState>(std::move(socket), std::move(runtime)))
    {
    }
    ~WebSocketLink() override { state_->stop_events(); }

    void start(std::move_only_function<void(SocketEvent)> sink) override
    {
        {
            std::lock_guard lock(state_->mutex);
            state_->sink = std::move(sink);
        }
        receive(state_);
    }

    void send(WebSocketMessage message) override
    {
        auto sending = state_->socket.send(std::move(message));
        sending.on_done([weak = std::weak_ptr<LinkState>(state_)](WebSocketResult<void> sent) {
            if (auto state = weak.lock(); state && !sent) {
                state->tell({SocketEvent::Kind::SendFailed, sent.error().message});
            }
        });
        sending.detach();
    }

    void close(std::move_only_function<void(std::optional<std::string>)> done) override
    {
        state_->stop_events();
        auto closing = state_->socket.close(1000);
        closing.on_done([state = state_, done = std::move(done)](WebSocketResult<void> closed) mutable {
            done(closed ? std::nullopt : std::optional<std::string>(closed.error().message));
        });
        closing.detach();
    }

private:
    std::shared_ptr<LinkState> state_;
};

}  // namespace

std::unique_ptr<SocketLink> socket_link(WebSocket socket, IoRuntime runtime)
{
    return std::make_unique<WebSocketLink>(std::move(socket), std::move(runtime));
}

}  // namespace api
