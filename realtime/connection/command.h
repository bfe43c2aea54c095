#pragma once

#include <memory>
#include <string>
#include <variant>

#include "realtime/operation/delivery.h"
#include "realtime/operation/kind.h"
#include "realtime/vael/route.h"
#include "runtime/channel.h"

// The messages the handles post to the one connection task, handled in the order posted.
namespace realtime::connection {

using operation::Family;
using operation::OperationId;

// Begin following a new operation and send its request.
struct Start {
    OperationId id;
    operation::Frames frames;
    Family family;
    runtime::Sender<operation::Delivery> deliveries;
};

// Follow an operation started earlier and ask for its result with the recovery-only `frame`.
struct Resume {
    OperationId id;
    std::string frame;
    Family family;
    runtime::Sender<operation::Delivery> deliveries;
};

// The handle was dropped unfinished: stop following and ask the service to cancel.
struct Cancel {
    OperationId id;
};

// The handle was dropped unfinished: stop following, tell the service nothing.
struct Forget {
    OperationId id;
};

// Open the socket ahead of use, or probe it when it has been quiet.
struct Prewarm {};

struct VaelRun {
    std::unique_ptr<vael::VaelRoute> route;
};
struct VaelFollow {
    std::string run_id;
};
struct VaelCancel {
    std::string run_id;
};
struct VaelDetach {
    std::string run_id;
};

using Command = std::variant<Start, Resume, Cancel, Forget, Prewarm, VaelRun, VaelFollow, VaelCancel, VaelDetach>;

class Inbox;

// The sending end of the command queue. Copies share it; the queue closes when the last copy is
// gone, and the connection task then closes the socket and ends.
class CommandSender {
public:
    explicit CommandSender(std::shared_ptr<Inbox> inbox);
    CommandSender(CommandSender const& other);
    CommandSender(CommandSender&& other) noexcept = default;
    CommandSender& operator=(CommandSender other) noexcept
    {
        std::swap(inbox_, other.inbox_);
        return *this;
    }
    ~CommandSender();

    // Queues the command; false (dropping it) when the connection task has ended. Never waits.
    bool post(Command command) const;

private:
    std::shared_ptr<Inbox> inbox_;
};

}  // namespace realtime::connection
