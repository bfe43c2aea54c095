#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "realtime/link/opener.h"

// A scripted link for the connection task's tests: the test decides when and how each opening
// ends, reads what the task sent and feeds the socket's messages.
namespace realtime::testing_support {

struct FakeSocketState {
    std::vector<std::string> sent;
    std::move_only_function<void(api::SocketEvent)> sink;
    bool closed = false;   // closed with a WebSocket close
    bool dropped = false;  // dropped by the task

    void feed(api::SocketEvent::Kind kind, std::string data = {})
    {
        if (sink) {
            sink(api::SocketEvent{kind, std::move(data)});
        }
    }
    void text(std::string data) { feed(api::SocketEvent::Kind::Text, std::move(data)); }
    // Takes what was sent so far.
    std::vector<std::string> take_sent() { return std::exchange(sent, {}); }
};

class FakeSocket final : public api::SocketLink {
public:
    explicit FakeSocket(std::shared_ptr<FakeSocketState> state) : state_(std::move(state)) {}
    ~FakeSocket() override { state_->dropped = true; }

    void start(std::move_only_function<void(api::SocketEvent)> sink) override { state_->sink = std::move(sink); }
    void send(api::WebSocketMessage message) override
    {
        // The service reads text messages only: one of another kind is recorded empty, so that it
        // matches no frame a test expects.
        state_->sent.push_back(message.kind == api::WebSocketMessage::Kind::Text ? std::move(message.data) : std::string());
    }
    void close(std::move_only_function<void(std::optional<std::string>)> done) override
    {
        state_->closed = true;
        done(std::nullopt);
    }

private:
    std::shared_ptr<FakeSocketState> state_;
};

class FakeOpener final : public link::Opener {
public:
    api::Call<link::Opened> open() override
    {
        ++openings;
        api::Completer<link::Opened> completer;
        pending.push_back(completer);
        return completer.call();
    }

    // Ends the oldest opening under way with an open socket.
    std::shared_ptr<FakeSocketState> succeed()
    {
        auto state = std::make_shared<FakeSocketState>();
        next().complete(std::make_unique<FakeSocket>(state));
        return state;
    }
    void fail(link::OpenError error) { next().complete(std::unexpected(std::move(error))); }

    int openings = 0;
    std::deque<api::Completer<link::Opened>> pending;

private:
    api::Completer<link::Opened> next()
    {
        auto completer = pending.front();
        pending.pop_front();
        return completer;
    }
};

}  // namespace realtime::testing_support
