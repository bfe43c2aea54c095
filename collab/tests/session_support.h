#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collab/session/session.h"
#include "runtime/test_dispatcher.h"

// A gateway whose grants and upgrades the test answers, and sockets that record what was written.
// With the test dispatcher's clock, moved by hand, the live connection task's timing rules run
// here in no time; what the I/O runtime's workers post runs only on the test's thread.
namespace collab::session::fake {

class FakeSocket : public api::SocketLink {
public:
    struct Record {
        std::vector<Bytes> sent;
        std::move_only_function<void(api::SocketEvent)> deliver;
        bool closed_cleanly = false;
        bool dropped = false;
    };

    explicit FakeSocket(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    ~FakeSocket() override { record_->dropped = !record_->closed_cleanly; }

    void start(std::move_only_function<void(api::SocketEvent)> deliver) override { record_->deliver = std::move(deliver); }
    void send(api::WebSocketMessage message) override
    {
        // The service reads binary messages only: one of another kind is recorded empty, so that it
        // matches no frame a test expects.
        record_->sent.push_back(message.kind == api::WebSocketMessage::Kind::Binary ? Bytes(message.data.begin(), message.data.end())
                                                                                    : Bytes{});
    }
    void close(std::move_only_function<void(std::optional<std::string>)> done) override
    {
        record_->closed_cleanly = true;
        done(std::nullopt);
    }

private:
    std::shared_ptr<Record> record_;
};

// Answers grants and upgrades as the test says: at once by default, or held until answered.
class FakeGateway : public Gateway {
public:
    std::optional<GrantResult> grant_answer = GrantReply{"grant-1", CollaborationRole::Editor};
    bool answer_handshakes = true;
    std::optional<std::string> handshake_failure;

    int grant_requests = 0;
    int handshakes = 0;
    std::vector<api::Completer<GrantResult>> held_grants;
    std::vector<api::Completer<Handshake>> held_handshakes;
    std::vector<std::shared_ptr<FakeSocket::Record>> sockets;

    api::Call<GrantResult> request_grant() override
    {
        ++grant_requests;
        if (grant_answer) {
            return api::Call<GrantResult>::ready(*grant_answer);
        }
        held_grants.emplace_back();
        return held_grants.back().call();
    }

    api::Call<Handshake> handshake() override
    {
        ++handshakes;
        if (!answer_handshakes) {
            held_handshakes.emplace_back();
            return held_handshakes.back().call();
        }
        if (handshake_failure) {
            return api::Call<Handshake>::ready(std::unexpected(*handshake_failure));
        }
        return api::Call<Handshake>::ready(open_socket());
    }

    std::unique_ptr<api::SocketLink> open_socket()
    {
        sockets.push_back(std::make_shared<FakeSocket::Record>());
        return std::make_unique<FakeSocket>(sockets.back());
    }

    FakeSocket::Record& socket() { return *sockets.back(); }
};

// Everything a room's receiver holds now.
inline std::vector<RoomEvent> drain(runtime::Receiver<RoomEvent>& events)
{
    std::vector<RoomEvent> all;
    while (auto event = events.try_recv()) {
        all.push_back(std::move(*event));
    }
    return all;
}

}  // namespace collab::session::fake
