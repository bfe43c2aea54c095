#pragma once

#include "realtime/chat/event.h"
#include "realtime/operation/decoded.h"

namespace realtime::chat {

// The handle of one chat turn's stream; dropping it unfinished cancels the turn.
class ChatRun {
public:
    explicit ChatRun(operation::Operation operation) : operation_(std::move(operation)) {}

    operation::Operation const& operation() const { return operation_; }

    // The next event, the service's or the channel's failure, or the unreadable-frame error (the
    // stream then goes on); none after the closing frame.
    runtime::Task<operation::Item<ChatEvent>> next() { return operation::next_decoded<ChatEvent>(operation_, decode); }

private:
    operation::Operation operation_;
};

}  // namespace realtime::chat
