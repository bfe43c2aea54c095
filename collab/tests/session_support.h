#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "collab/session/session.h"

// A clock moved by hand, a gateway whose grants and upgrades the test answers, and sockets that
// record what was written: the live connection task's timing rules run here in no time.
namespace collab::session::fake {

// Jobs may be posted from any thread (the I/O runtime's workers deliver socket events and replies
// here); they run only on the test's thread, inside `run` and `advance`.
class FakeClock : public runtime::Clock {
public:
    runtime::Instant now() const override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void post(std::move_only_function<void()> job) override
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    void post_at(runtime::Instant when, std::move_only_function<void()> job) override
    {
        std::lock_guard lock(mutex_);
        timers_.emplace(when, std::move(job));
    }

    // Runs every job that is due.
    void run()
    {
        while (auto job = next_job()) {
            (*job)();
        }
    }
    // Moves the clock forward, firing the timers on the way at their instants.
    void advance(runtime::Duration by)
    {
        runtime::Instant const until = now() + by;
        run();
        while (auto timer = next_timer(until)) {
            (*timer)();
            run();
        }
        std::lock_guard lock(mutex_);
        now_ = until;
    }
private:
    std::optional<std::move_only_function<void()>> next_job()
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) {
            return std::nullopt;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        return job;
    }
    std::optional<std::move_only_function<void()>> next_timer(runtime::Instant until)
    {
        std::lock_guard lock(mutex_);
        if (timers_.empty() || timers_.begin()->first > until) {
            return std::nullopt;
        }
        auto timer = timers_.extract(timers_.begin());
        now_ = std::max(now_, timer.key());
        return std::move(timer.mapped());
    }

    mutable std::mutex mutex_;
    runtime::Instant now_{std::chrono::hours(1)};
    std::deque<std::move_only_function<void()>> jobs_;
    std::multimap<runtime::Instant, std::move_only_function<void()>> timers_;
};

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
