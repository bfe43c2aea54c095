#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <variant>

#include "collab/session/session.h"

// The live connection task of one session. It alone owns the project's collaboration socket, the
// kept grant and the table of rooms; everything else reaches it through the command queue. Each
// turn it waits for its next command, its link's next event and its link's deadline at once, and
// takes one ready thing, chosen at random among the ready ones so that none starves the others.
namespace collab::session {

// Constants of the live connection.
inline constexpr runtime::Duration grant_time_limit = std::chrono::seconds(10);
inline constexpr runtime::Duration handshake_time_limit = std::chrono::seconds(10);
inline constexpr runtime::Duration grant_reuse = std::chrono::seconds(20);
// Delay before the next attempt after a loss, by the losses before it.
runtime::Duration retry_delay(std::uint32_t attempts);

namespace link {
struct Closed {};
struct Waiting {
    runtime::Instant until;
};
struct Opening {
    api::Call<GrantResult> grant_request;
    api::Call<Handshake> handshake;
    std::optional<Grant> grant;
    bool settled = false;  // its outcome is queued; late answers are ignored
};
struct Open {
    std::unique_ptr<api::SocketLink> socket;
    runtime::Instant heard;
    runtime::Instant said;  // when something last went out (or the socket opened)
};
}  // namespace link

using Link = std::variant<link::Closed, link::Waiting, link::Opening, link::Open>;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::shared_ptr<Gateway> gateway, runtime::Receiver<Command> commands, QuietLimits quiet = {});

    void start(std::shared_ptr<runtime::Clock> clock);

private:
    struct AttemptSucceeded {
        std::unique_ptr<api::SocketLink> socket;
        Grant grant;
    };
    struct AttemptFailed {
        NotGranted reason;
    };
    using LinkEvent = std::variant<AttemptSucceeded, AttemptFailed, api::SocketEvent>;

    void wake();
    std::optional<runtime::Instant> deadline() const;
    void arm(runtime::Instant deadline);

    void command(Command command);
    void link_event(LinkEvent event);
    void socket_event(api::SocketEvent event);
    void deadline_passed();
    void end();

    void open();
    void attempt_handshake(std::uint64_t generation, Grant grant);
    void attempt_failed(std::uint64_t generation, NotGranted reason);
    void authenticate(command::Authenticate authenticate);
    void authenticate_with(command::Authenticate const& authenticate, Grant const& grant);
    void send(Bytes frame);
    void received(Bytes const& data);
    void lose();
    void not_granted(NotGranted const& reason);
    std::optional<Grant> young_grant() const;

    // Replaces the link; whatever the old one held is dropped and its late events are ignored.
    void set_link(Link link);
    void broadcast(RoomEvent const& event);

    std::shared_ptr<Gateway> gateway_;
    QuietLimits quiet_;
    std::shared_ptr<runtime::Clock> clock_;
    std::optional<Grant> grant_;
    Link link_ = link::Closed{};
    std::uint64_t generation_ = 0;
    std::deque<LinkEvent> link_events_;
    std::unordered_map<std::string, runtime::Sender<RoomEvent>> rooms_;
    std::uint32_t attempts_ = 0;
    bool refused_ = false;
    runtime::Receiver<Command> commands_;

    // A room's grant request is under way: nothing else is taken until it is done.
    bool busy_ = false;
    api::Call<GrantResult> room_grant_;
    std::uint64_t room_grant_id_ = 0;
    bool ended_ = false;
    std::optional<runtime::Instant> armed_;
    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace collab::session
