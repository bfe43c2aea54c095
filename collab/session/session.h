#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "collab/room.h"
#include "collab/session/grant.h"
#include "collab/wire.h"
#include "runtime/channel.h"
#include "runtime/clock.h"

// The face of collaborative editing to the rest of the program: a project's session, one link per
// joined room, and the messages between the rooms and the live connection task. The handles do no
// network work: each operation builds a value or queues a command, so the main thread may call
// them at any time.
namespace collab::session {

using wire::Bytes;

namespace event {
// The socket has just opened (or the room joined while it was open): authenticate now.
struct Connected {
    bool operator==(Connected const&) const = default;
};
// The room's authentication is about to go out with a grant of this role.
struct Granted {
    CollaborationRole role;
    bool operator==(Granted const&) const = default;
};
struct Received {
    wire::Message message;
    bool operator==(Received const&) const = default;
};
// The socket was lost or could not be opened; another attempt follows.
struct Disconnected {
    bool operator==(Disconnected const&) const = default;
};
// Live pages are not open to this writer here; the connection will not open again.
struct NotOpen {
    bool operator==(NotOpen const&) const = default;
};
struct SessionEnded {
    bool operator==(SessionEnded const&) const = default;
};
// Nothing has gone out on the socket for a while: send the room's sync step 1 again
// (`Room::join_frame`). A collaboration server gives up a room it has not heard from within its
// time-out, and the WebSocket layer's pongs do not count; the answer carries only what the room
// lacks.
struct KeepAlive {
    bool operator==(KeepAlive const&) const = default;
};
}  // namespace event

// What the live connection tells one room.
using RoomEvent = std::variant<event::Connected, event::Granted, event::Received, event::Disconnected, event::NotOpen,
                               event::SessionEnded, event::KeepAlive>;

namespace command {
struct Join {
    std::string room;
    runtime::Sender<RoomEvent> events;
};
struct Authenticate {
    room::Held held;
    std::string room;
    std::optional<Bytes> then;  // sent as one more frame after the authentication
};
struct Send {
    Bytes frame;
};
struct Leave {
    std::string room;
};
struct ForgetGrant {};
}  // namespace command

// What a room asks of the live connection.
using Command = std::variant<command::Join, command::Authenticate, command::Send, command::Leave, command::ForgetGrant>;

class Connection;

// How long the live connection lets a quiet socket be. Servers of the protocol give up a room they
// have not heard from in 30 seconds, so the rooms are asked to speak (`event::KeepAlive`) once
// nothing has gone out for `keep_alive_after`; a socket from which nothing came for
// `silence_limit` is taken for lost. Tests against a server with a shorter time-out shorten both.
struct QuietLimits {
    runtime::Duration keep_alive_after = std::chrono::seconds(20);
    runtime::Duration silence_limit = std::chrono::seconds(45);
};

// The live connection task of a session, not yet started.
class ConnectionTask {
public:
    explicit ConnectionTask(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
    // Runs the task on `clock`; it ends once every sender of its command queue is gone.
    void start(std::shared_ptr<runtime::Clock> clock) &&;

private:
    std::shared_ptr<Connection> connection_;
};

// One joined room's link. Dropping it leaves the room.
class RoomLink {
public:
    RoomLink(std::string room, runtime::Sender<Command> commands) : room_(std::move(room)), commands_(std::move(commands)) {}
    RoomLink(RoomLink&& other) noexcept : room_(std::move(other.room_)), commands_(std::exchange(other.commands_, std::nullopt)) {}
    RoomLink& operator=(RoomLink&&) = delete;
    ~RoomLink();

    std::string const& room() const { return room_; }
    void authenticate(room::Held held, std::optional<Bytes> then = std::nullopt) const;
    // Queues any command; after the task ended it is dropped with a debug line.
    void command(Command command) const;

private:
    std::string room_;
    std::optional<runtime::Sender<Command>> commands_;
};

// A project's collaboration session: the command queue of its live connection task. Copies share
// the queue.
class Session {
public:
    static std::pair<Session, ConnectionTask> create(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::string project);
    // The same over any gateway (tests script one).
    static std::pair<Session, ConnectionTask> create(std::shared_ptr<Gateway> gateway, std::string project,
                                                     QuietLimits quiet = {});

    std::string const& project() const { return project_; }
    std::pair<RoomLink, runtime::Receiver<RoomEvent>> join(std::string room) const;

private:
    Session(std::string project, runtime::Sender<Command> commands) : project_(std::move(project)), commands_(std::move(commands)) {}

    std::string project_;
    runtime::Sender<Command> commands_;
};

}  // namespace collab::session
