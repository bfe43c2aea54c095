#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "realtime/connection/inbox.h"
#include "realtime/link/opener.h"
#include "runtime/clock.h"
#include "runtime/task.h"

// The one task per workspace that owns the realtime WebSocket: it sends each operation's request,
// routes every frame to the operation or companion run it belongs to, keeps the socket alive with a
// heartbeat, reopens it after a loss and recovers the operations that were running. It alone
// touches its state, between its waits, so nothing here is locked.
namespace realtime::connection {

inline constexpr runtime::Duration ping_after = std::chrono::seconds(15);
inline constexpr runtime::Duration pong_within = std::chrono::seconds(5);
inline constexpr runtime::Duration quiet_before_sending = std::chrono::seconds(5);
inline constexpr runtime::Duration busy_wait = std::chrono::seconds(30);
inline constexpr runtime::Duration resend_interval = std::chrono::seconds(1);
inline constexpr runtime::Duration generation_give_up = std::chrono::seconds(420);
inline constexpr runtime::Duration give_up = std::chrono::seconds(90);
inline constexpr runtime::Duration answer_window = std::chrono::seconds(20);

inline constexpr std::string_view ping_frame = R"({"type":"ping"})";

// What the task runs on: its clock and the opener of its socket.
struct Dependencies {
    std::shared_ptr<runtime::Clock> clock;
    std::shared_ptr<link::Opener> opener;
};

namespace state {

struct Idle {};
struct Waiting {
    runtime::Instant until;
};
struct Opening {
    api::Call<link::Opened> opening;
};
struct Open {
    std::unique_ptr<api::SocketLink> socket;
    runtime::Instant last_received;
    std::optional<runtime::Instant> ping_sent;
};

struct Unsent {
    std::string request;
};
struct Sent {};
struct Recovering {
    runtime::Instant resend_at;
    runtime::Instant give_up_at;
    std::optional<runtime::Duration> answer_window;
    std::optional<runtime::Instant> answer_due;
    bool resent = false;
};

}  // namespace state

using Link = std::variant<state::Idle, state::Waiting, state::Opening, state::Open>;

struct Route {
    std::optional<std::string> recovery;
    std::variant<state::Unsent, state::Sent, state::Recovering> state;
    runtime::Sender<operation::Delivery> deliveries;
    Family family;
};

class Connection {
public:
    Connection(Dependencies dependencies, std::shared_ptr<Inbox> inbox);

    void handle(Command command);
    void link_event(LinkEvent event);
    std::optional<runtime::Instant> deadline() const;
    void deadline_passed();
    void close();

    // For tests: what the task holds.
    Link const& link() const { return link_; }
    std::size_t followed() const { return routes_.size() + vael_routes_.size(); }

private:
    void received(api::SocketEvent event);
    std::optional<std::string> route(std::string const& text);
    void opened(std::unique_ptr<api::SocketLink> socket);
    void recover();
    void open();
    void failed_to_open(link::OpenError const& error);
    void fail_unsent(RealtimeError const& error);
    void lose_link();
    void send(std::string text);
    void send_when_ready();
    void send_unsent();
    void ping();
    void prewarm();
    void cancel(OperationId const& id);
    bool is_open() const { return std::holds_alternative<state::Open>(link_); }
    state::Open* open_link() { return std::get_if<state::Open>(&link_); }

    // Companion runs.
    void vael_run(std::unique_ptr<vael::VaelRoute> route);
    void vael_follow(std::string const& run_id);
    void cancel_vael(std::string const& run_id);
    void vael_detach(std::string const& run_id);
    void send_vael_unsent();
    std::optional<std::string> route_vael(std::optional<std::string> const& run_id, std::string const& text);
    void route_vael_error(std::string const& run_id, std::string const& text);
    void lose_vael_link();
    void fail_vael_unsent(RealtimeError const& error);

    Dependencies dependencies_;
    std::shared_ptr<Inbox> inbox_;
    Link link_;
    std::uint64_t generation_ = 0;
    std::unordered_map<OperationId, Route> routes_;
    std::unordered_map<std::string, vael::VaelRoute> vael_routes_;
};

// The task: waits on the next command, the link's next event and its deadline at once, and ends
// once the command queue has closed and is drained.
runtime::Task<void> run(InboxHold hold, Dependencies dependencies);

// Whether a frame is a service error whose "code" is "result_pending".
bool is_result_pending(std::string_view text);

// Hands one delivery to an operation's queue; false when its reader is gone.
bool deliver(runtime::Sender<operation::Delivery>& deliveries, operation::Delivery delivery);

}  // namespace realtime::connection
