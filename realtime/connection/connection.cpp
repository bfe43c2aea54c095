// The realtime connection task: sending, routing, the heartbeat and reopening after a loss.

#include "realtime/connection/connection.h"

#include <string_view>
#include <tuple>
#include <vector>

#include "realtime/connection/log_target.h"
#include "realtime/link/envelope.h"
#include "util/json_record.h"
#include "util/log.h"

namespace realtime::connection {

namespace {

struct CancelFrame {
    // Only a view of the id's text, so the frame must be written while the id lives;
    // `cancel_frame` does both in one expression.
    std::string_view operation_id;
};

}  // namespace

}  // namespace realtime::connection

namespace util::json {

template <>
struct Schema<realtime::connection::CancelFrame> {
    static constexpr std::string_view name = "CancelFrame";
    static constexpr auto fields =
        std::tuple{constant("type", "cancel"), required("operation_id", &realtime::connection::CancelFrame::operation_id)};
};

}  // namespace util::json

namespace realtime::connection {

namespace {

// The limit on a whole recovery, counted from the loss of the link or from the Resume command.
runtime::Duration give_up_for(Family family) { return family == Family::Generation ? generation_give_up : give_up; }

// With no window, a Generation's recovery is ended only by `give_up_at`; the other families are
// also given up when a resent frame has not been taken up within `answer_window`.
std::optional<runtime::Duration> answer_window_for(Family family)
{
    return family == Family::Generation ? std::nullopt : std::optional<runtime::Duration>(answer_window);
}

// The cancel frame, written by the JSON writer so that no id can break out of its string.
std::string cancel_frame(OperationId const& id)
{
    // A writer that replaces what is not UTF-8 has nothing left to fail on.
    return util::json::write_json(CancelFrame{id}, util::json::Writer::BadText::replace).value();
}

// A companion run frame: a "vael2_" type, except those that close the companion's notice and
// reading operations.
bool is_vael_frame(std::string_view type)
{
    // The excluded types share the prefix. Taken for run frames they would go to `route_vael`, and
    // the notice or reading waiting in `routes_` would not be closed by them.
    return type.starts_with("vael2_") && type != "vael2_notice_result" && type != "vael2_notice_error" &&
           !operation::is_terminal(Family::VaelReading, type);
}

// The error type that may carry "result_pending" for a family.
bool is_error_type(Family family, std::string_view type)
{
    // There is no default, so a compiler that checks enum switches can point out a family added
    // later. The return after the switch serves only values outside the list.
    switch (family) {
    case Family::TextStream:
    case Family::Chat:
    case Family::Generation: return type == "error";
    case Family::VaelNotice:
    case Family::VaelReading: return operation::is_terminal(family, type) && type.ends_with("_error");
    case Family::Checks: return type == "checks_error";
    }
    return false;
}

// Whether a frame shows that the service has taken a recovery up.
bool takes_up(Family family, std::string_view type)
{
    // `route` drops the frames of a recovering operation until this holds. For a Chat, anything
    // before "stream_start" or "error" is discarded; for a Generation the first frame already
    // counts.
    switch (family) {
    case Family::Generation:
    case Family::VaelNotice:
    case Family::VaelReading: return true;
    case Family::TextStream:
    case Family::Chat: return type == "stream_start" || type == "error";
    case Family::Checks: return type == "checks_start" || type == "checks_error";
    }
    return false;
}

// An operation closes on its family's closing types, and on a plain "error" frame too: a family
// whose own error type is another one would otherwise wait for ever after the service gave up.
bool closes(Family family, std::string_view type) { return operation::is_terminal(family, type) || type == "error"; }

// Turns the reason an opening failed into the error its operations receive. `failed_to_open` also
// steers by the result: Busy makes the link wait, any other kind leaves it Idle.
RealtimeError failure_for(link::OpenError const& error)
{
    using Kind = link::OpenError::Kind;
    switch (error.kind()) {
    case Kind::NoIdToken:
        return RealtimeError(error.token_error()->session_ended() ? RealtimeError::Kind::SessionEnded
                                                                  : RealtimeError::Kind::Unreachable);
    case Kind::NoGrant:
        // The reason is looked at before the status: AuthenticationFailed ends the session even
        // with a 429, and a 429 for another reason is Busy. A failure without a rejection is
        // Unreachable.
        if (auto const* rejection = error.api_error()->rejection()) {
            if (rejection->reason() == api::rejection::Reason::AuthenticationFailed) {
                return RealtimeError(RealtimeError::Kind::SessionEnded);
            }
            if (rejection->status == 429) {
                return RealtimeError(RealtimeError::Kind::Busy);
            }
        }
        return RealtimeError(RealtimeError::Kind::Unreachable);
    case Kind::Declined:
        return RealtimeError(error.status() == 429 ? RealtimeError::Kind::Busy : RealtimeError::Kind::Unreachable);
    default: return RealtimeError(RealtimeError::Kind::Unreachable);
    }
}

}  // namespace

bool is_result_pending(std::string_view text)
{
    // Text that does not read as a service error counts as not pending, so the caller treats the
    // frame as an ordinary one.
    auto error = link::read_service_error(text);
    return error && error->code == "result_pending";
}

// Passes on what `send` reports. `route` takes false to mean that nobody listens any more and
// drops the operation; the failure paths only log it, as they erase the route anyway.
bool deliver(runtime::Sender<operation::Delivery>& deliveries, operation::Delivery delivery)
{
    return deliveries.send(std::move(delivery));
}

Connection::Connection(Dependencies dependencies, std::shared_ptr<Inbox> inbox)
    : dependencies_(std::move(dependencies)), inbox_(std::move(inbox))
{
}

void Connection::handle(Command command)
{
    auto const now = dependencies_.clock->now();
    // The last branch is a plain else that takes VaelDetach, so a new alternative of `Command`
    // needs a branch of its own above it.
    std::visit(
        [&]<typename C>(C& command) {
            if constexpr (std::is_same_v<C, Start>) {
                // The request is parked as Unsent even when the socket is open, because
                // `send_when_ready` may first have to open or probe the link. A route already held
                // under this id is replaced.
                routes_.insert_or_assign(command.id, Route{
                                                         .recovery = std::move(command.frames.recovery),
                                                         .state = state::Unsent{std::move(command.frames.request)},
                                                         .deliveries = std::move(command.deliveries),
                                                         .family = command.family,
                                                     });
                send_when_ready();
            } else if constexpr (std::is_same_v<C, Resume>) {
                // Being due at `now`, the frame goes out at once on an open link, and an Idle link
                // is opened for it. While the link is Opening it waits for `opened`, which calls
                // `recover` again.
                routes_.insert_or_assign(command.id, Route{
                                                         .recovery = std::move(command.frame),
                                                         .state =
                                                             state::Recovering{
                                                                 .resend_at = now,
                                                                 .give_up_at = now + give_up_for(command.family),
                                                                 .answer_window = answer_window_for(command.family),
                                                             },
                                                         .deliveries = std::move(command.deliveries),
                                                         .family = command.family,
                                                     });
                recover();
            } else if constexpr (std::is_same_v<C, Cancel>) {
                cancel(command.id);
            } else if constexpr (std::is_same_v<C, Forget>) {
                // No frame is sent, so the service may go on answering; `route` then finds no
                // operation for the id and drops those frames.
                routes_.erase(command.id);
            } else if constexpr (std::is_same_v<C, Prewarm>) {
                prewarm();
            } else if constexpr (std::is_same_v<C, VaelRun>) {
                vael_run(std::move(command.route));
            } else if constexpr (std::is_same_v<C, VaelFollow>) {
                vael_follow(command.run_id);
            } else if constexpr (std::is_same_v<C, VaelCancel>) {
                cancel_vael(command.run_id);
            } else {
                vael_detach(command.run_id);
            }
        },
        command);
}

void Connection::cancel(OperationId const& id)
{
    auto found = routes_.find(id);
    if (found == routes_.end()) {
        return;
    }
    // Read before the erase destroys the state. A request still unsent never reached the service,
    // so there is nothing to cancel there.
    bool const unsent = std::holds_alternative<state::Unsent>(found->second.state);
    routes_.erase(found);
    if (!unsent) {
        // Without an open link `send` drops this frame, and it is not kept for the next socket.
        send(cancel_frame(id));
    }
}

// Acts only on an Idle or an Open link: an opening is already under way, and a link that is
// Waiting keeps to its wait.
void Connection::prewarm()
{
    if (std::holds_alternative<state::Idle>(link_)) {
        open();
    } else if (auto* open = open_link()) {
        if (!open->ping_sent && dependencies_.clock->now() - open->last_received < quiet_before_sending) {
            return;
        }
        ping();
    }
}

// Moves the unsent work on as the state of the link allows. While the link is Opening nothing is
// done here, because `opened` sends the work itself. Behind a ping the work stays Unsent until
// `received` sees a frame, or until the next socket opens if this one is lost.
void Connection::send_when_ready()
{
    if (std::holds_alternative<state::Idle>(link_)) {
        open();
    } else if (std::holds_alternative<state::Waiting>(link_)) {
        // After a busy answer new work is refused at once instead of being held until the wait is
        // over.
        fail_unsent(RealtimeError(RealtimeError::Kind::Busy));
    } else if (auto* open = open_link()) {
        auto const now = dependencies_.clock->now();
        if (!open->ping_sent && (now < open->last_received || now - open->last_received < quiet_before_sending)) {
            send_unsent();
        } else {
            // Quiet for a while: make sure the socket still answers before trusting it with work.
            ping();
        }
    }
}

void Connection::send_unsent()
{
    // The ids are copied first, and both the link and the route are looked up again for each one,
    // so that no iterator into `routes_` is held across a send.
    std::vector<OperationId> unsent;
    for (auto const& [id, route] : routes_) {
        if (std::holds_alternative<state::Unsent>(route.state)) {
            unsent.push_back(id);
        }
    }
    for (auto const& id : unsent) {
        if (!is_open()) {
            return;
        }
        auto found = routes_.find(id);
        if (found == routes_.end()) {
            continue;
        }
        // The request is moved out before the state changes, since assigning Sent destroys the
        // Unsent that holds it.
        auto request = std::move(std::get<state::Unsent>(found->second.state).request);
        found->second.state = state::Sent{};
        send(std::move(request));
    }
    send_vael_unsent();
}

// Without an open link the text is silently dropped, so a caller that must not lose it checks
// `is_open` first, as `send_unsent` and `recover` do.
void Connection::send(std::string text)
{
    if (auto* open = open_link()) {
        open->socket->send(api::WebSocketMessage::text(std::move(text)));
    }
}

void Connection::ping()
{
    auto* open = open_link();
    // One ping at a time: a second one would move `ping_sent` forward and so put off the moment at
    // which a silent socket is given up.
    if (!open || open->ping_sent) {
        return;
    }
    open->ping_sent = dependencies_.clock->now();
    send(std::string(ping_frame));
}

// The earliest instant at which `deadline_passed` has work, or none. `run` asks anew on each
// round, so an instant must stop counting once it has been dealt with; otherwise the loop would
// spin on it.
std::optional<runtime::Instant> Connection::deadline() const
{
    std::optional<runtime::Instant> earliest;
    auto consider = [&earliest](runtime::Instant at) {
        if (!earliest || at < *earliest) {
            earliest = at;
        }
    };
    if (auto const* waiting = std::get_if<state::Waiting>(&link_)) {
        consider(waiting->until);
    } else if (auto const* open = std::get_if<state::Open>(&link_)) {
        // An open link has one deadline at a time. With a ping sent at t it is t + `pong_within`;
        // without one it is `ping_after` past the last frame received.
        consider(open->ping_sent ? *open->ping_sent + pong_within : open->last_received + ping_after);
    }
    // While the link is Opening or Waiting no frame can be resent. Counting a `resend_at` already
    // past would keep the deadline due with nothing to be done about it.
    bool const can_resend = std::holds_alternative<state::Idle>(link_) || std::holds_alternative<state::Open>(link_);
    for (auto const& [id, route] : routes_) {
        if (auto const* recovering = std::get_if<state::Recovering>(&route.state)) {
            consider(recovering->give_up_at);
            if (recovering->answer_due) {
                consider(*recovering->answer_due);
            }
            if (can_resend && !recovering->resent) {
                consider(recovering->resend_at);
            }
        }
    }
    return earliest;
}

void Connection::deadline_passed()
{
    auto const now = dependencies_.clock->now();
    if (auto* open = open_link()) {
        if (!open->ping_sent && now - open->last_received >= ping_after) {
            ping();
        } else if (open->ping_sent && now - *open->ping_sent >= pong_within) {
            util::log::info(log_target, "the realtime socket stopped answering");
            lose_link();
        }
    } else if (auto const* waiting = std::get_if<state::Waiting>(&link_); waiting && now >= waiting->until) {
        // Idle allows `recover`, below, to open a socket if an operation is due for a resend. If
        // none is, the link stays closed until something needs it.
        link_ = state::Idle{};
    }
    // Runs whatever the link did, since the deadline may have been that of an operation and not of
    // the socket.
    recover();
}

// First ends the operations that are out of time, then resends for the rest or opens a link for
// them. In this order no frame is sent for an operation just given up.
void Connection::recover()
{
    auto const now = dependencies_.clock->now();
    for (auto it = routes_.begin(); it != routes_.end();) {
        auto const* recovering = std::get_if<state::Recovering>(&it->second.state);
        if (recovering && (now >= recovering->give_up_at || (recovering->answer_due && now >= *recovering->answer_due))) {
            if (!deliver(it->second.deliveries, RealtimeError(RealtimeError::Kind::Interrupted))) {
                util::log::debug(log_target, "an operation ended as its connection did");
            }
            it = routes_.erase(it);
        } else {
            ++it;
        }
    }
    if (is_open()) {
        std::vector<std::string> frames;
        for (auto& [id, route] : routes_) {
            auto* recovering = std::get_if<state::Recovering>(&route.state);
            if (!recovering || recovering->resent || now < recovering->resend_at) {
                continue;
            }
            // Further sends are held back until a "result_pending" error clears `resent` in
            // `route`. If a frame goes out at t and that error comes before t + `resend_interval`,
            // the next one goes out at t + `resend_interval`.
            recovering->resent = true;
            recovering->resend_at = now + resend_interval;
            // The window opens with the first send on this socket; later resends do not extend it.
            // `lose_link` clears it, so the next socket gets a full one.
            if (recovering->answer_window && !recovering->answer_due) {
                recovering->answer_due = now + *recovering->answer_window;
            }
            if (route.recovery) {
                // Copied, not moved: the same frame is needed again after a "result_pending" error
                // or another loss.
                frames.push_back(*route.recovery);
            }
        }
        for (auto& frame : frames) {
            send(std::move(frame));
        }
    } else if (std::holds_alternative<state::Idle>(link_)) {
        for (auto const& [id, route] : routes_) {
            auto const* recovering = std::get_if<state::Recovering>(&route.state);
            if (recovering && now >= recovering->resend_at) {
                // One opening serves all of them, as `opened` calls `recover` again for every
                // operation that is due.
                open();
                return;
            }
        }
    }
}

void Connection::open()
{
    // The callback carries this number, so `link_event` can tell a result of this opening from
    // that of one since given up.
    auto const generation = ++generation_;
    auto opening = dependencies_.opener->open();
    // The callback only posts to the inbox. Even a result that is ready at once is therefore
    // handled after `link_` has become Opening, the state `link_event` expects. The weak pointer
    // keeps a pending opening from holding the inbox alive.
    opening.on_done([inbox = std::weak_ptr<Inbox>(inbox_), generation](link::Opened opened) {
        if (auto alive = inbox.lock()) {
            alive->post_link(LinkEvent{generation, std::move(opened)});
        }
    });
    link_ = state::Opening{std::move(opening)};
}

void Connection::opened(std::unique_ptr<api::SocketLink> socket)
{
    // A fresh number sets the socket's events apart from those of the opening that produced it.
    auto const generation = ++generation_;
    socket->start([inbox = std::weak_ptr<Inbox>(inbox_), generation](api::SocketEvent event) {
        if (auto alive = inbox.lock()) {
            alive->post_link(LinkEvent{generation, std::move(event)});
        }
    });
    // The state must be Open before the two calls below, which send only on an open link. The
    // quiet time counts from the opening, as nothing has been received yet.
    link_ = state::Open{.socket = std::move(socket), .last_received = dependencies_.clock->now(), .ping_sent = {}};
    send_unsent();
    recover();
}

void Connection::failed_to_open(link::OpenError const& error)
{
    util::log::warn(log_target, "the realtime connection did not open: {}", error.to_error().chain_text());
    auto const failure = failure_for(error);
    auto const now = dependencies_.clock->now();
    if (failure.kind() == RealtimeError::Kind::Busy) {
        link_ = state::Waiting{now + busy_wait};
    } else {
        link_ = state::Idle{};
    }
    fail_unsent(failure);
    for (auto& [id, route] : routes_) {
        if (auto* recovering = std::get_if<state::Recovering>(&route.state)) {
            // Recovering operations are kept, but their next try is put off. With `resend_at` in
            // the past, an Idle link would be reopened at once after each failure, without a
            // pause.
            recovering->resend_at = now + resend_interval;
        }
    }
}

void Connection::fail_unsent(RealtimeError const& error)
{
    // Only Unsent operations fail here; those sent or recovering stay. `erase` returns the next
    // iterator, so only the other branch steps on.
    for (auto it = routes_.begin(); it != routes_.end();) {
        if (std::holds_alternative<state::Unsent>(it->second.state)) {
            if (!deliver(it->second.deliveries, error)) {
                util::log::debug(log_target, "an operation ended as its connection did");
            }
            it = routes_.erase(it);
        } else {
            ++it;
        }
    }
    fail_vael_unsent(error);
}

void Connection::lose_link()
{
    // Makes events still queued from the old socket stale. If it had number 7, an Ended that
    // follows its ReadFailed still carries 7 and is ignored, instead of costing the next link too.
    ++generation_;
    link_ = state::Idle{};
    auto const now = dependencies_.clock->now();
    for (auto it = routes_.begin(); it != routes_.end();) {
        auto& route = it->second;
        if (std::holds_alternative<state::Sent>(route.state)) {
            // Without a recovery frame there is no way to ask for the result again, so the
            // operation ends here.
            if (!route.recovery) {
                if (!deliver(route.deliveries, RealtimeError(RealtimeError::Kind::Interrupted))) {
                    util::log::debug(log_target, "an operation ended as its connection did");
                }
                it = routes_.erase(it);
                continue;
            }
            route.state = state::Recovering{
                .resend_at = now,
                .give_up_at = now + give_up_for(route.family),
                .answer_window = answer_window_for(route.family),
            };
        } else if (auto* recovering = std::get_if<state::Recovering>(&route.state)) {
            // `give_up_at` is left alone, so repeated losses cannot stretch a recovery: lost at t
            // and again later, it still ends at t plus its limit. Only the resend and the answer
            // window start over.
            recovering->resend_at = now;
            recovering->resent = false;
            recovering->answer_due.reset();
        }
        ++it;
    }
    lose_vael_link();
    // Unsent operations count as well: they passed through the loop untouched and go out when the
    // new socket opens. With nothing left to follow, the link stays Idle.
    if (!routes_.empty() || !vael_routes_.empty()) {
        open();
    }
}

void Connection::link_event(LinkEvent event)
{
    if (event.generation != generation_) {
        return;  // from an opening or a socket already dropped
    }
    if (auto* opened = std::get_if<link::Opened>(&event.event)) {
        if (!std::holds_alternative<state::Opening>(link_)) {
            return;
        }
        if (*opened) {
            // The local `opened` hides the method of that name, hence `this->`.
            this->opened(std::move(**opened));
        } else {
            failed_to_open(opened->error());
        }
        return;
    }
    if (is_open()) {
        received(std::move(std::get<api::SocketEvent>(event.event)));
    }
}

void Connection::received(api::SocketEvent event)
{
    using Kind = api::SocketEvent::Kind;
    switch (event.kind) {
    case Kind::Ended:
        util::log::info(log_target, "the realtime socket closed");
        lose_link();
        return;
    case Kind::ReadFailed:
        util::log::info(log_target, "the realtime socket failed: {}", event.data);
        lose_link();
        return;
    case Kind::SendFailed:
        util::log::info(log_target, "the realtime socket failed to send: {}", event.data);
        lose_link();
        return;
    default: break;
    }
    // Any frame that gets here proves the socket alive, not just a pong. The pointer needs no
    // check because `link_event` calls this only with the link open.
    auto* open = open_link();
    open->last_received = dependencies_.clock->now();
    // Noted before the reset, because it decides below whether work was waiting behind the ping.
    bool const answered = open->ping_sent.has_value();
    open->ping_sent.reset();
    if (event.kind == Kind::Close) {
        util::log::info(log_target, "the service closed the realtime socket");
        lose_link();
        return;
    }
    if (event.kind == Kind::Text) {
        if (auto reply = route(event.data)) {
            send(std::move(*reply));
        }
    }
    // Releases the work that `send_when_ready` held back until the socket had answered.
    if (answered) {
        send_unsent();
    }
}

// Hands one frame to the operation it belongs to. The return value is a reply for the service,
// which only `route_vael` can supply; the other paths return none.
std::optional<std::string> Connection::route(std::string const& text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        util::log::warn(log_target, "the service sent a frame that is not an event: {}", envelope.error().message);
        return std::nullopt;
    }
    if (is_vael_frame(envelope->type)) {
        return route_vael(envelope->operation_id, text);
    }
    if (!envelope->operation_id) {
        if (envelope->type == "error") {
            auto error = link::read_service_error(text);
            if (!error) {
                util::log::warn(log_target, "the service sent an unreadable error: {}", error.error().message);
            } else {
                util::log::warn(log_target, "the service refused a frame: {}", error->code);
            }
        } else if (envelope->type != "pong") {
            util::log::debug(log_target, "the service sent a {} event", envelope->type);
        }
        return std::nullopt;
    }
    auto found = routes_.find(*envelope->operation_id);
    if (found == routes_.end()) {
        // A plain "error" for a companion run lacks the "vael2_" prefix, so it was not caught
        // above and is matched by its id here.
        if (envelope->type == "error" && vael_routes_.contains(*envelope->operation_id)) {
            route_vael_error(*envelope->operation_id, text);
            return std::nullopt;
        }
        util::log::debug(log_target, "a {} event arrived for an operation that ended", envelope->type);
        return std::nullopt;
    }
    auto& route = found->second;
    if (auto* recovering = std::get_if<state::Recovering>(&route.state)) {
        // The result is not ready yet: the operation stays in recovery, the listener is told
        // nothing, and clearing `resent` lets `recover` ask again at `resend_at`.
        if (is_error_type(route.family, envelope->type) && is_result_pending(text)) {
            recovering->resent = false;
            return std::nullopt;
        }
        if (!takes_up(route.family, envelope->type)) {
            return std::nullopt;
        }
        // The recovery is over. A later loss begins a new one with its full time limit.
        route.state = state::Sent{};
    }
    bool const last = closes(route.family, envelope->type);
    bool const open = deliver(route.deliveries, operation::Frame{text, last});
    // A route also goes when its listener has gone, since later frames would have nowhere to go.
    if (last || !open) {
        routes_.erase(found);
    }
    return std::nullopt;
}

void Connection::close()
{
    if (auto* open = open_link()) {
        // The close runs to its end on its own after the socket is dropped here.
        open->socket->close([](std::optional<std::string> error) {
            if (error) {
                util::log::debug(log_target, "the realtime socket did not close cleanly: {}", *error);
            }
        });
    }
    // Set directly and not through `lose_link`, which would open a new socket for the operations
    // still held. Those are dropped without a last delivery.
    link_ = state::Idle{};
    routes_.clear();
    vael_routes_.clear();
}

// The loop that owns the Connection. Socket callbacks and timers only post to or signal the inbox,
// and one wake is handled per round, so the connection's state is touched from here alone.
runtime::Task<void> run(InboxHold hold, Dependencies dependencies)
{
    auto inbox = hold.inbox();
    auto clock = dependencies.clock;
    Connection connection(std::move(dependencies), inbox);
    // The earliest wake-up still to come. A timer cannot be taken back, so a later deadline sets
    // no new one: armed for 10 s with the deadline moved to 30 s, the loop wakes at 10 s, clears
    // this and arms 30 s.
    std::optional<runtime::Instant> armed;
    for (;;) {
        auto const now = clock->now();
        auto const deadline = connection.deadline();
        bool const due = deadline && now >= *deadline;
        if (armed && now >= *armed) {
            armed.reset();
        }
        if (deadline && !due && (!armed || *deadline < *armed)) {
            armed = *deadline;
            clock->post_at(*deadline, [weak = std::weak_ptr<Inbox>(inbox)] {
                if (auto alive = weak.lock()) {
                    alive->signal();
                }
            });
        }
        auto wake = inbox->take(due);
        if (!wake) {
            // Nothing to handle: sleep until the inbox changes or a timer signals it, then work
            // the deadline out again, as time has passed.
            co_await inbox->changed();
            continue;
        }
        if (std::holds_alternative<CommandsClosed>(*wake)) {
            connection.close();
            co_return;
        }
        if (auto* command = std::get_if<Command>(&*wake)) {
            connection.handle(std::move(*command));
        } else if (auto* event = std::get_if<LinkEvent>(&*wake)) {
            connection.link_event(std::move(*event));
        } else {
            connection.deadline_passed();
        }
    }
}

}  // namespace realtime::connection
