// The live connection task: the collaboration socket, the grant, the rooms and their commands.

#include "collab/session/connection.h"

#include <algorithm>
#include <array>

#include "util/log.h"
#include "util/overloaded.h"

namespace collab::session {
namespace {

constexpr std::string_view target = "collab::session";

}  // namespace

// Maps the count of losses since the last successful opening to a wait: 0 gives 500 ms, 1 gives 2
// s, 2 gives 5 s, and 3 or more stays at 10 s.
runtime::Duration retry_delay(std::uint32_t attempts)
{
    using namespace std::chrono_literals;
    switch (attempts) {
    case 0: return 500ms;
    case 1: return 2s;
    case 2: return 5s;
    default: return 10s;
    }
}

// Starts nothing: the callbacks need shared_from_this, which works only once a shared_ptr owns the
// object, so that waits for start.
Connection::Connection(std::shared_ptr<Gateway> gateway, runtime::Receiver<Command> commands, QuietLimits quiet)
    : gateway_(std::move(gateway)), quiet_(quiet), commands_(std::move(commands))
{
}

void Connection::start(std::shared_ptr<runtime::Clock> clock)
{
    clock_ = std::move(clock);
    // The queue's callback holds the task: it lives for as long as anyone can send it a command,
    // and ends (dropping the callback) once the last sender is gone.
    commands_.on_ready([self = shared_from_this(), clock = clock_] { clock->post([self] { self->wake(); }); });
    // Commands may have been queued before the callback above was set, so one wake is posted
    // regardless.
    clock_->post([self = shared_from_this()] { self->wake(); });
}

// The task's main loop. It runs in jobs on the clock, one at a time, so the members need no lock.
// Each round collects the sources that have something ready, handles one item from one of them and
// looks again, since that item may have changed the link, the deadline or the queues. It stops
// when nothing is ready, when the task has ended, or while a grant for a room is awaited; whoever
// clears busy_ must call wake again.
void Connection::wake()
{
    enum class Source { command, link, deadline };
    while (!busy_ && !ended_) {
        std::array<Source, 3> ready{};
        std::size_t count = 0;
        if (commands_.ready()) {
            ready[count++] = Source::command;
        }
        bool const watching_link = std::holds_alternative<link::Opening>(link_) || std::holds_alternative<link::Open>(link_);
        if (watching_link && !link_events_.empty()) {
            ready[count++] = Source::link;
        }
        // Recomputed each round, because sending, hearing or changing the link moves it.
        auto const due = deadline();
        if (due && clock_->now() >= *due) {
            ready[count++] = Source::deadline;
        }
        if (count == 0) {
            if (due) {
                arm(*due);
            }
            return;
        }
        // Picks among the ready sources with equal odds, so a steady stream of commands cannot
        // keep a socket event or the silence deadline waiting for good.
        switch (ready[std::uniform_int_distribution<std::size_t>(0, count - 1)(random_)]) {
        case Source::command:
            if (auto next = commands_.try_recv()) {
                command(std::move(*next));
            } else {
                // The queue reported ready but held no command: the last sender is gone.
                end();
            }
            break;
        case Source::link: {
            // Moved out of the queue before it is handled, because handling may call set_link,
            // which clears the queue and would destroy the event while it is in use.
            LinkEvent event = std::move(link_events_.front());
            link_events_.pop_front();
            link_event(std::move(event));
            break;
        }
        case Source::deadline: deadline_passed(); break;
        }
    }
}

// The next moment at which the link needs attention without any event. Suppose silence_limit is 60
// s and keep_alive_after 20 s: heard at 50 s and said at 40 s give min(110, 60), so the keep-alive
// comes first at 60 s. Opening has no deadline here, since its two steps set timers of their own,
// and Closed waits for a Join.
std::optional<runtime::Instant> Connection::deadline() const
{
    if (auto const* waiting = std::get_if<link::Waiting>(&link_)) {
        return waiting->until;
    }
    if (auto const* open = std::get_if<link::Open>(&link_)) {
        return std::min(open->heard + quiet_.silence_limit, open->said + quiet_.keep_alive_after);
    }
    return std::nullopt;
}

// Posts a timer that wakes the loop at the deadline. Timers are not cancelled: with one armed for
// 12 s, a new deadline of 10 s posts a second, and the first still fires. That costs one extra
// wake, which checks the deadline afresh. The timer holds the task weakly, so a pending one does
// not keep it alive.
void Connection::arm(runtime::Instant deadline)
{
    if (armed_ && *armed_ <= deadline && *armed_ > clock_->now()) {
        return;  // an earlier wake-up is due anyway and will arm again
    }
    armed_ = deadline;
    clock_->post_at(deadline, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->armed_.reset();
            self->wake();
        }
    });
}

void Connection::command(Command command)
{
    std::visit(util::Overloaded{
                   [&](command::Join& join) {
                       // Once the service has answered that live pages are not open, later joins
                       // get the same answer without another request.
                       if (refused_) {
                           join.events.send(event::NotOpen{});
                           return;
                       }
                       // A room that joins an open link missed the broadcast, so it is told here.
                       // If its receiver is already gone, it is not registered.
                       if (std::holds_alternative<link::Open>(link_) && !join.events.send(event::Connected{})) {
                           return;
                       }
                       // A second Join for the same room replaces the earlier event sender. While
                       // the link is opening or waiting, registering is enough: the room hears
                       // Connected from the broadcast later.
                       rooms_.insert_or_assign(join.room, std::move(join.events));
                       if (std::holds_alternative<link::Closed>(link_)) {
                           open();
                       }
                   },
                   [&](command::Authenticate& authenticate) { this->authenticate(std::move(authenticate)); },
                   [&](command::Send& send) { this->send(std::move(send.frame)); },
                   [&](command::Leave& leave) {
                       // The close frame goes out only if the room was registered, so a repeated
                       // Leave sends nothing.
                       if (rooms_.erase(leave.room) > 0) {
                           send(wire::frame(leave.room, wire::type::close));
                       }
                   },
                   [&](command::ForgetGrant&) { grant_.reset(); },
               },
               command);
}

void Connection::link_event(LinkEvent event)
{
    std::visit(util::Overloaded{
                   [&](AttemptSucceeded& success) {
                       grant_ = success.grant;
                       attempts_ = 0;
                       util::log::info(target, "the live connection opened");
                       // Taken before the pointer is moved into the link; the socket is started
                       // only after that, so its events find the link open.
                       api::SocketLink& socket = *success.socket;
                       set_link(link::Open{std::move(success.socket), clock_->now(), clock_->now()});
                       // generation_ is read after set_link has raised it, so it names this
                       // socket's link. Events of a socket that has since been replaced fail the
                       // comparison and are dropped.
                       socket.start([weak = weak_from_this(), clock = clock_, generation = generation_](api::SocketEvent event) {
                           clock->post([weak, generation, event = std::move(event)]() mutable {
                               auto self = weak.lock();
                               if (self && self->generation_ == generation && !self->ended_) {
                                   self->link_events_.push_back(std::move(event));
                                   self->wake();
                               }
                           });
                       });
                       // Comes after the link is Open, because an Authenticate handled in any
                       // other state is ignored.
                       broadcast(event::Connected{});
                   },
                   [&](AttemptFailed& failure) { not_granted(failure.reason); },
                   [&](api::SocketEvent& socket_event) { this->socket_event(std::move(socket_event)); },
               },
               event);
}

void Connection::socket_event(api::SocketEvent event)
{
    using Kind = api::SocketEvent::Kind;
    // The link must be Open here, or std::get throws. That holds because set_link clears queued
    // events and the generation check keeps out later ones.
    auto& open = std::get<link::Open>(link_);
    switch (event.kind) {
    case Kind::Binary:
        // Any incoming frame, pings and pongs included, counts as a sign of life and pushes the
        // silence limit back.
        open.heard = clock_->now();
        received(Bytes(event.data.begin(), event.data.end()));
        return;
    case Kind::Text:
    case Kind::Ping:
    case Kind::Pong: open.heard = clock_->now(); return;
    case Kind::Close:
    case Kind::Ended:
        util::log::info(target, "the live connection closed");
        lose();
        return;
    case Kind::ReadFailed:
        util::log::info(target, "the live connection failed: {}", event.data);
        lose();
        return;
    case Kind::SendFailed:
        util::log::info(target, "the live connection failed to send: {}", event.data);
        lose();
        return;
    }
}

// Handles whichever deadline came due: on an open link the keep-alive or the silence limit,
// otherwise the end of the wait before a retry.
void Connection::deadline_passed()
{
    if (auto* open_link = std::get_if<link::Open>(&link_)) {
        if (clock_->now() < open_link->heard + quiet_.silence_limit) {
            // Moved forward even if no room sends anything in reply; otherwise the same deadline
            // would still be due and the loop would spin on it.
            open_link->said = clock_->now();
            broadcast(event::KeepAlive{});
            return;
        }
        util::log::info(target, "the live connection went silent");
        lose();
    } else if (rooms_.empty()) {
        // With no rooms left there is nothing to reconnect for; the next Join opens the link
        // again.
        set_link(link::Closed{});
    } else {
        open();
    }
}

void Connection::end()
{
    ended_ = true;
    // This callback owns a reference to the task, so dropping it lets the task be destroyed once
    // the running job lets go of its own.
    commands_.on_ready({});
    rooms_.clear();
    if (auto* open = std::get_if<link::Open>(&link_)) {
        // The close runs to its end on its own after the socket is dropped here.
        open->socket->close([](std::optional<std::string> error) {
            if (error) {
                util::log::debug(target, "the live connection did not close cleanly: {}", *error);
            }
        });
    }
    set_link(link::Closed{});
}

// Starts one attempt to open the link: a grant, unless a recent one can be reused, then the
// handshake. Both steps answer through jobs that carry the attempt's generation, and the outcome
// reaches the loop as a single AttemptSucceeded or AttemptFailed.
void Connection::open()
{
    auto const young = young_grant();
    set_link(link::Opening{});
    // Read after set_link, which has just raised it; an earlier value would make the attempt's own
    // answers look stale.
    std::uint64_t const generation = generation_;
    if (young) {
        attempt_handshake(generation, *young);
        return;
    }
    auto& opening = std::get<link::Opening>(link_);
    opening.grant_request = gateway_->request_grant();
    opening.grant_request.on_done([weak = weak_from_this(), clock = clock_, generation](GrantResult result) {
        clock->post([weak, generation, result = std::move(result)]() mutable {
            auto self = weak.lock();
            auto* opening = self ? std::get_if<link::Opening>(&self->link_) : nullptr;
            if (!opening || self->generation_ != generation || opening->settled) {
                return;
            }
            if (!result) {
                self->attempt_failed(generation, std::move(result.error()));
                return;
            }
            self->attempt_handshake(generation, Grant{std::move(result->grant), result->role, self->clock_->now()});
        });
    });
    clock_->post_at(clock_->now() + grant_time_limit, [weak = weak_from_this(), generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) {
            return;
        }
        auto* opening = std::get_if<link::Opening>(&self->link_);
        // Once the grant is in, this timer has no effect, and the handshake runs under its own
        // limit.
        if (opening && !opening->grant) {
            self->attempt_failed(generation, not_granted::Failed{"the grant took too long"});
        }
    });
}

// Second step of an attempt; the link must be Opening. The grant is kept beside the handshake so
// that success can hand both over. A reused grant keeps its original time of receipt, so reuse
// does not lengthen its life.
void Connection::attempt_handshake(std::uint64_t generation, Grant grant)
{
    auto& opening = std::get<link::Opening>(link_);
    opening.grant = std::move(grant);
    opening.handshake = gateway_->handshake();
    opening.handshake.on_done([weak = weak_from_this(), clock = clock_, generation](Handshake result) {
        clock->post([weak, generation, result = std::move(result)]() mutable {
            auto self = weak.lock();
            if (!self || self->generation_ != generation) {
                return;
            }
            auto* opening = std::get_if<link::Opening>(&self->link_);
            if (!opening || opening->settled) {
                return;
            }
            if (!result) {
                self->attempt_failed(generation, not_granted::Failed{std::move(result.error())});
                return;
            }
            // Settled first, so that the time limit, if it fires before the loop takes the event,
            // cannot report a failure as well.
            opening->settled = true;
            self->link_events_.push_back(AttemptSucceeded{std::move(*result), *opening->grant});
            self->wake();
        });
    });
    clock_->post_at(clock_->now() + handshake_time_limit, [weak = weak_from_this(), generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) {
            return;
        }
        if (auto* opening = std::get_if<link::Opening>(&self->link_); opening && opening->handshake.valid()) {
            self->attempt_failed(generation, not_granted::Failed{"the handshake timed out"});
        }
    });
}

void Connection::attempt_failed(std::uint64_t generation, NotGranted reason)
{
    // Only the attempt's outcome is an event of the link; the steps before it are not.
    auto* opening = std::get_if<link::Opening>(&link_);
    // An answer and a time limit can both report on one attempt; the first to settle it wins.
    if (generation != generation_ || !opening || opening->settled) {
        return;
    }
    // A step that has not answered yet is abandoned; its answer never arrives.
    opening->settled = true;
    opening->handshake.abort();
    opening->grant_request.abort();
    link_events_.push_back(AttemptFailed{std::move(reason)});
    wake();
}

// Sends a room's authentication, at once with a recent grant or after fetching a new one. While it
// fetches, the loop stands still: commands and socket events queue up, and the time limit ensures
// that it resumes.
void Connection::authenticate(command::Authenticate authenticate)
{
    if (!std::holds_alternative<link::Open>(link_)) {
        return;  // the room authenticates again when it hears Connected
    }
    if (auto young = young_grant()) {
        authenticate_with(authenticate, *young);
        return;
    }
    // Nothing else is taken until the grant is here: a Send queued after this Authenticate must go
    // out after the authentication message.
    busy_ = true;
    std::uint64_t const id = ++room_grant_id_;
    // Shared by the answer and the time limit; whichever comes first clears busy_ and the other
    // returns early. The id covers a timer outliving its request: if request 1 was answered and
    // request 2 is pending, timer 1 carries id 1 and leaves request 2 alone.
    auto finish = [id, authenticate = std::move(authenticate)](Connection& self, GrantResult result) {
        if (!self.busy_ || self.room_grant_id_ != id) {
            return;
        }
        self.busy_ = false;
        self.room_grant_.abort();
        if (!result) {
            // A refusal here affects the whole connection, not just this room: the open link is
            // dropped, and a plain failure goes through the usual wait and retry.
            self.not_granted(result.error());
        } else {
            self.grant_ = Grant{std::move(result->grant), result->role, self.clock_->now()};
            self.authenticate_with(authenticate, *self.grant_);
        }
        self.wake();
    };
    auto shared_finish = std::make_shared<decltype(finish)>(std::move(finish));
    room_grant_ = gateway_->request_grant();
    room_grant_.on_done([weak = weak_from_this(), clock = clock_, shared_finish](GrantResult result) {
        clock->post([weak, shared_finish, result = std::move(result)]() mutable {
            if (auto self = weak.lock()) {
                (*shared_finish)(*self, std::move(result));
            }
        });
    });
    clock_->post_at(clock_->now() + grant_time_limit, [weak = weak_from_this(), shared_finish] {
        if (auto self = weak.lock()) {
            (*shared_finish)(*self, std::unexpected(NotGranted(not_granted::Failed{"the grant took too long"})));
        }
    });
}

void Connection::authenticate_with(command::Authenticate const& authenticate, Grant const& grant)
{
    if (auto room = rooms_.find(authenticate.room); room != rooms_.end()) {
        // The room learns its role before its authentication goes out, so it knows the role before
        // any reply. If its receiver is gone, nothing is sent.
        if (!room->second.send(event::Granted{grant.role})) {
            rooms_.erase(room);
            return;
        }
    }
    send(wire::auth(authenticate.room, authenticate.held.credential(grant.token)));
    // Sent in the same step, so no other frame can come between it and the authentication.
    if (authenticate.then) {
        send(*authenticate.then);
    }
}

// Frames are dropped, not queued, while the link is not open. A sent frame also postpones the next
// keep-alive.
void Connection::send(Bytes frame)
{
    if (auto* open = std::get_if<link::Open>(&link_)) {
        open->said = clock_->now();
        open->socket->send(api::WebSocketMessage::binary(std::string(frame.begin(), frame.end())));
    }
}

// An unreadable message is logged and skipped without closing the link. A message for a room that
// is not registered, such as one arriving after Leave, is ignored.
void Connection::received(Bytes const& data)
{
    auto message = wire::read(data);
    if (!message) {
        util::log::warn(target, "{}", message.error().text());
        return;
    }
    if (std::holds_alternative<wire::Ping>(*message)) {
        send(Bytes{wire::pong});
        return;
    }
    auto& addressed = std::get<wire::RoomMessage>(*message);
    if (auto room = rooms_.find(addressed.room); room != rooms_.end()) {
        if (!room->second.send(event::Received{std::move(addressed.message)})) {
            rooms_.erase(room);
        }
    }
}

// Drops the link and schedules a retry. The delay is read before the count goes up, so losses in a
// row wait 500 ms, 2 s, 5 s and then 10 s each time, until a successful opening resets the count.
void Connection::lose()
{
    auto const delay = retry_delay(attempts_);
    ++attempts_;
    set_link(link::Waiting{clock_->now() + delay});
    broadcast(event::Disconnected{});
}

// Sorts a failed grant or attempt by whether trying again makes sense. NotOpen is final for this
// task, SessionEnded closes the link but lets a later Join open it again, and Failed retries after
// a delay.
void Connection::not_granted(NotGranted const& reason)
{
    std::visit(util::Overloaded{
                   [&](not_granted::NotOpen const&) {
                       util::log::info(target, "live pages are not open to this writer here");
                       refused_ = true;
                       set_link(link::Closed{});
                       broadcast(event::NotOpen{});
                   },
                   [&](not_granted::SessionEnded const&) {
                       set_link(link::Closed{});
                       broadcast(event::SessionEnded{});
                   },
                   [&](not_granted::Failed const& failed) {
                       util::log::info(target, "the live connection did not open: {}", failed.text);
                       lose();
                   },
               },
               reason);
}

// Age counts from when the grant was obtained, and one exactly grant_reuse old is already too old.
std::optional<Grant> Connection::young_grant() const
{
    if (grant_ && clock_->now() - grant_->obtained < grant_reuse) {
        return grant_;
    }
    return std::nullopt;
}

// The link must be replaced only through here. Raising the generation makes callbacks and timers
// of the previous link ignore themselves, and clearing the queue discards events that belonged to
// it.
void Connection::set_link(Link link)
{
    ++generation_;
    link_events_.clear();
    link_ = std::move(link);
}

// Sends the event to each room and forgets those whose receiver is gone, so rooms that vanish
// without a Leave are removed too.
void Connection::broadcast(RoomEvent const& event)
{
    std::erase_if(rooms_, [&](auto const& room) { return !room.second.send(event); });
}

// Callable only on an rvalue, so the caller visibly gives up the handle; from then on the queue's
// callback keeps the connection alive.
void ConnectionTask::start(std::shared_ptr<runtime::Clock> clock) && { connection_->start(std::move(clock)); }

}  // namespace collab::session
