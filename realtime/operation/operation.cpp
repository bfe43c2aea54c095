// An operation's handle: sending, resuming and reading its next frame.

#include "realtime/operation/operation.h"

#include "realtime/realtime.h"
#include "util/log.h"

namespace realtime::operation {

namespace {

constexpr std::string_view target = "realtime::operation";

}  // namespace

// The queue made here links the two sides: its sending end travels inside the command, and its
// receiving end stays in the handle, where `next` reads it. A failed post is only logged, so the
// caller gets a handle either way.
Operation Operation::send(Realtime const& realtime, Kind kind, OperationId id, Frames frames)
{
    auto [sender, receiver] = runtime::unbounded<Delivery>();
    connection::Start start{
        .id = id,
        .frames = std::move(frames),
        .family = family_of(kind),
        .deliveries = std::move(sender),
    };
    if (!realtime.commands().post(std::move(start))) {
        // The command, with the only sending end of the queue, is dropped: `next` gives none.
        util::log::debug(target, "an operation was started after the connection closed");
    }
    // `id` was copied into the command above, so it is moved only here. The handle begins with
    // cancelling on drop switched on; `start` then sets it by kind.
    return Operation(std::move(id), std::move(receiver), realtime.commands(), true);
}

Operation Operation::resume(Realtime const& realtime, Family family, OperationId id, std::string frame)
{
    auto [sender, receiver] = runtime::unbounded<Delivery>();
    connection::Resume resume{
        .id = id,
        .frame = std::move(frame),
        .family = family,
        .deliveries = std::move(sender),
    };
    if (!realtime.commands().post(std::move(resume))) {
        util::log::debug(target, "an operation was resumed after the connection closed");
    }
    return Operation(std::move(id), std::move(receiver), realtime.commands(), true);
}

Operation::~Operation()
{
    // The move constructor marks the handle it took from as ended, so after a move only the new
    // handle can post a command here.
    if (ended_) {
        return;
    }
    connection::Command command = cancel_on_drop_ ? connection::Command(connection::Cancel{id_})
                                                  : connection::Command(connection::Forget{id_});
    if (!commands_.post(std::move(command))) {
        util::log::debug(target, "an operation was dropped after the connection closed");
    }
}

runtime::Task<std::optional<Next>> Operation::next()
{
    if (ended_) {
        co_return std::nullopt;
    }
    auto delivery = co_await deliveries_.recv();
    if (!delivery) {
        // The task stopped following the operation, or has ended.
        co_return std::nullopt;
    }
    if (auto* frame = std::get_if<Frame>(&*delivery)) {
        // The closing frame's text is still handed out. The call after it returns none without
        // touching the queue, and the destructor then posts nothing.
        if (frame->last) {
            ended_ = true;
        }
        co_return Next(std::move(frame->text));
    }
    // A failure is handed out once and ends the operation just as a closing frame does.
    ended_ = true;
    co_return Next(std::unexpected(std::get<RealtimeError>(std::move(*delivery))));
}

}  // namespace realtime::operation
