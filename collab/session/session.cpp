// A project's collaboration session and the links of the rooms it joined.

#include "collab/session/session.h"

#include "collab/session/connection.h"
#include "util/log.h"

namespace collab::session {

// Builds the handles of a session and the command queue that ties them to its connection task.
// Joining a room makes a second queue for that room's events: the sending end travels inside the
// Join command, the receiving end goes to the caller.
std::pair<Session, ConnectionTask> Session::create(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::string project)
{
    auto gateway = endpoint_gateway(std::move(endpoint), std::move(signed_in), project);
    return create(std::move(gateway), std::move(project));
}

std::pair<Session, ConnectionTask> Session::create(std::shared_ptr<Gateway> gateway, std::string project, QuietLimits quiet)
{
    auto [sender, receiver] = runtime::unbounded<Command>();
    auto connection = std::make_shared<Connection>(std::move(gateway), std::move(receiver), quiet);
    return {Session(std::move(project), std::move(sender)), ConnectionTask(std::move(connection))};
}

std::pair<RoomLink, runtime::Receiver<RoomEvent>> Session::join(std::string room) const
{
    auto [events, receiver] = runtime::unbounded<RoomEvent>();
    // Takes a copy of the name, since the Join command below still needs it.
    RoomLink link(room, commands_);
    link.command(command::Join{std::move(room), std::move(events)});
    return {std::move(link), std::move(receiver)};
}

RoomLink::~RoomLink()
{
    // A moved-from link holds no sender, so a room handed from link to link is left once, by the
    // last holder.
    if (commands_) {
        command(command::Leave{room_});
    }
}

void RoomLink::authenticate(room::Held held, std::optional<Bytes> then) const
{
    command(command::Authenticate{held, room_, std::move(then)});
}

void RoomLink::command(Command command) const
{
    if (!commands_->send(std::move(command))) {
        util::log::debug("collab::session", "the live connection closed before the room's command");
    }
}

}  // namespace collab::session
