// How the connection task follows companion runs: keyed by run id, started once and then resumed
// after the last event received, with the run's events handed on strictly in order.
#include <vector>

#include "realtime/connection/connection.h"
#include "realtime/connection/log_target.h"
#include "realtime/link/envelope.h"
#include "realtime/vael/outgoing.h"
#include "util/log.h"

namespace realtime::connection {

namespace {

// Starts, resumes, cancels and drops companion runs on the shared socket, and passes each run's
// frames to its reader. A route is in state 0 while nothing was sent for it, 1 after its start
// request, 2 after a resume and 3 once the link was lost. send_vael_unsent moves states 0 and 3 on
// when the socket is open, while fail_vael_unsent ends them with an error. route_vael keeps
// after_sequence at the last event handed on, which is where a resume continues.
constexpr std::string_view vael_target = "realtime::vael";

// A finished run whose last frame brought fewer events than this has nothing more to send.
constexpr std::size_t finished_run_batch = 200;

// States 1 and 2 mean a request went out on the present link; 0 and 3 still wait for
// send_vael_unsent.
bool started(vael::VaelRoute const& route) { return route.state == 1 || route.state == 2; }

}  // namespace

void Connection::vael_run(std::unique_ptr<vael::VaelRoute> route)
{
    auto run_id = route->run_id;
    // A route already held under the same id is replaced, along with its position and its delivery
    // queue.
    vael_routes_.insert_or_assign(std::move(run_id), std::move(*route));
    send_when_ready();
}

void Connection::vael_follow(std::string const& run_id)
{
    auto found = vael_routes_.find(run_id);
    // A run that is still waiting needs no frame here, since send_vael_unsent picks it up.
    if (found == vael_routes_.end() || !started(found->second)) {
        return;
    }
    found->second.state = 2;
    send(vael::resume_frame(run_id, found->second.after_sequence));
}

void Connection::cancel_vael(std::string const& run_id)
{
    auto found = vael_routes_.find(run_id);
    if (found == vael_routes_.end()) {
        return;
    }
    if (started(found->second)) {
        // The route stays, so what the run still sends reaches its reader. The flag keeps
        // route_vael from starting the run again if the service answers vael_not_found.
        found->second.cancel_requested = true;
        send(vael::cancel_frame(run_id));
    } else {
        vael_routes_.erase(found);
    }
}

void Connection::vael_detach(std::string const& run_id)
{
    auto found = vael_routes_.find(run_id);
    if (found == vael_routes_.end()) {
        return;
    }
    // Read before the erase, which invalidates found.
    bool const was_started = started(found->second);
    vael_routes_.erase(found);
    if (was_started) {
        send(vael::detach_frame(run_id));
    }
}

void Connection::send_vael_unsent()
{
    // The ids are copied and each is looked up again, so the loop stays valid even if a send
    // changes the map or closes the link.
    std::vector<std::string> waiting;
    for (auto const& [run_id, route] : vael_routes_) {
        if (!started(route)) {
            waiting.push_back(run_id);
        }
    }
    for (auto const& run_id : waiting) {
        if (!is_open()) {
            return;
        }
        auto found = vael_routes_.find(run_id);
        if (found == vael_routes_.end()) {
            continue;
        }
        auto& route = found->second;
        // Only a run in state 0 that the service has never reported on is started. One in state 3
        // is resumed even if no answer came, because its start may have arrived before the link
        // was lost, and a second start could run it twice.
        if (route.start && route.state == 0 && !route.known) {
            // Set before sending, so that a link lost during the send can still move the route to
            // 3.
            route.state = 1;
            send(*route.start);
        } else {
            route.state = 2;
            send(vael::resume_frame(run_id, route.after_sequence));
        }
    }
}

std::optional<std::string> Connection::route_vael(std::optional<std::string> const& run_id, std::string const& text)
{
    auto found = run_id ? vael_routes_.find(*run_id) : vael_routes_.end();
    if (found == vael_routes_.end()) {
        util::log::debug(log_target, "a Vael frame arrived for a run no longer followed");
        return std::nullopt;
    }
    auto& route = found->second;
    // Ends the run for its reader. Both route and found are dead afterwards, so callers return at
    // once.
    auto unreadable = [&] {
        route.deliveries.send(RealtimeError(RealtimeError::Kind::Unreadable));
        vael_routes_.erase(found);
    };
    auto incoming = vael::read_incoming(text);
    if (!incoming) {
        util::log::warn(vael_target, "the service sent a Vael frame this version cannot read: {}",
                        incoming.error().message);
        unreadable();
        return std::nullopt;
    }
    if (vael::protocol_version(*incoming) != vael::protocol) {
        util::log::warn(vael_target, "the service sent a Vael frame of another protocol");
        unreadable();
        return std::nullopt;
    }
    if (auto* error = std::get_if<vael::Error>(&*incoming)) {
        if (error->code == "vael_not_found" && route.state == 2 && !route.known && !route.cancel_requested &&
            route.start) {
            // The service lost the run before taking it up: start it again.
            route.state = 1;
            return route.start;
        }
        if (!route.deliveries.send(std::move(*incoming))) {
            vael_routes_.erase(found);
        }
        return std::nullopt;
    }
    if (std::holds_alternative<vael::CancelRequested>(*incoming)) {
        if (!route.deliveries.send(std::move(*incoming))) {
            vael_routes_.erase(found);
        }
        return std::nullopt;
    }
    // The service has now shown that it holds the run, so a later vael_not_found goes to the
    // reader and no longer causes a new start.
    route.known = true;
    auto& events = std::holds_alternative<vael::Accepted>(*incoming) ? std::get<vael::Accepted>(*incoming).events
                                                                     : std::get<vael::Events>(*incoming).events;
    // Counted before repeats are removed, because the test for the end of the run depends on how
    // many events the service sent.
    std::size_t const received = events.size();
    // A resume may bring events already handed on. With after_sequence at 7, events 6, 7, 8 and 9
    // shrink to 8 and 9, and the position becomes 9.
    std::erase_if(events, [after = route.after_sequence](vael::RunEvent const& event) { return event.sequence <= after; });
    // Gaps are accepted, but a repeat or a step back, such as 8, 8 or 9, 8, ends the run as
    // unreadable.
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i].sequence <= events[i - 1].sequence) {
            util::log::warn(vael_target, "the service sent Vael's events out of order");
            unreadable();
            return std::nullopt;
        }
    }
    if (!events.empty()) {
        route.after_sequence = events.back().sequence;
    }
    // A finished run that sent 199 events is dropped, while one that sent 200 is kept because more
    // may follow. This is worked out before incoming is moved into the queue.
    bool const finished = std::holds_alternative<vael::Events>(*incoming) &&
                          vael::is_finished(std::get<vael::Events>(*incoming).run.state) &&
                          received < finished_run_batch;
    bool const open = route.deliveries.send(std::move(*incoming));
    if (!open || finished) {
        vael_routes_.erase(found);
    }
    return std::nullopt;
}

void Connection::route_vael_error(std::string const& run_id, std::string const& text)
{
    // A run has no closing frame of its own for the service's plain error: hand it the error and
    // stop following, or its reader would wait for ever.
    auto found = vael_routes_.find(run_id);
    auto error = link::read_service_error(text);
    if (!error) {
        util::log::warn(log_target, "the service sent an unreadable error: {}", error.error().message);
        found->second.deliveries.send(RealtimeError(RealtimeError::Kind::Unreadable));
    } else {
        found->second.deliveries.send(RealtimeError::service(std::move(*error)));
    }
    vael_routes_.erase(found);
}

void Connection::lose_vael_link()
{
    for (auto& [run_id, route] : vael_routes_) {
        // A run in state 0 keeps it, so its start request is still the first thing sent on the
        // next link.
        if (route.state != 0) {
            route.state = 3;
        }
    }
}

void Connection::fail_vael_unsent(RealtimeError const& error)
{
    for (auto it = vael_routes_.begin(); it != vael_routes_.end();) {
        // Runs in state 1 or 2 are left alone; the others each get a copy of the error.
        if (it->second.state == 0 || it->second.state == 3) {
            it->second.deliveries.send(error);
            it = vael_routes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace realtime::connection
