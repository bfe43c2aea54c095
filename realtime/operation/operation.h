#pragma once

#include <expected>
#include <optional>
#include <string>

#include "realtime/connection/command.h"
#include "realtime/error.h"
#include "realtime/operation/delivery.h"
#include "realtime/operation/frame.h"
#include "realtime/operation/kind.h"
#include "runtime/channel.h"
#include "runtime/task.h"

namespace realtime {
class Realtime;
}

namespace realtime::operation {

// The text of an operation's next frame, or the failure that ended it.
using Next = std::expected<std::string, RealtimeError>;

// One running operation, owned by the feature that started it. Dropping it unfinished asks the
// service to cancel it (or, for the companion's reading kinds, only stops following it).
class Operation {
public:
    // Posts the request to the connection task and returns the handle.
    static Operation send(Realtime const& realtime, Kind kind, OperationId id, Frames frames);
    // Starts an operation of `kind` for `request`: a new id of the kind, its frames (the recovery
    // copy for the kinds that have one), `send`. The companion's reading kinds are only forgotten
    // when dropped unfinished: their answers are never asked for again.
    template <typename R>
    static Operation start(Realtime const& realtime, Kind kind, R const& request)
    {
        auto id = new_id(kind);
        auto written = frames(kind, id, request);
        auto operation = send(realtime, kind, std::move(id), std::move(written));
        operation.set_cancel_on_drop(cancels_on_drop(kind));
        return operation;
    }

    // Follows an operation started earlier, asking for its result with the recovery-only frame.
    static Operation resume(Realtime const& realtime, Family family, OperationId id, std::string frame);

    Operation(Operation&& other) noexcept
        : id_(std::move(other.id_)), deliveries_(std::move(other.deliveries_)), commands_(std::move(other.commands_)),
          ended_(std::exchange(other.ended_, true)), cancel_on_drop_(other.cancel_on_drop_)
    {
    }
    Operation& operator=(Operation&&) = delete;
    Operation(Operation const&) = delete;
    ~Operation();

    OperationId const& id() const { return id_; }
    bool ended() const { return ended_; }
    void set_cancel_on_drop(bool cancel) { cancel_on_drop_ = cancel; }

    // The next frame's text, or the failure; none once the operation has ended (its closing frame
    // or failure was handed out, or the task stopped following it).
    runtime::Task<std::optional<Next>> next();

private:
    Operation(OperationId id, runtime::Receiver<Delivery> deliveries, connection::CommandSender commands,
              bool cancel_on_drop)
        : id_(std::move(id)), deliveries_(std::move(deliveries)), commands_(std::move(commands)),
          cancel_on_drop_(cancel_on_drop)
    {
    }

    OperationId id_;
    runtime::Receiver<Delivery> deliveries_;
    connection::CommandSender commands_;
    bool ended_ = false;
    bool cancel_on_drop_ = true;
};

}  // namespace realtime::operation
