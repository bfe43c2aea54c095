#pragma once

#include "realtime/operation/decoded.h"
#include "realtime/text_generation/event.h"

namespace realtime::text_generation {

// The handle of one rewrite or Vevuz Uvorad stream; dropping it drops (and cancels) the operation.
class TextGeneration {
public:
    explicit TextGeneration(operation::Operation operation) : operation_(std::move(operation)) {}

    operation::Operation const& operation() const { return operation_; }

    // The next event, the service's or the channel's failure, or the unreadable-frame error (the
    // stream then goes on); none once the stream has ended.
    runtime::Task<operation::Item<Event>> next() { return operation::next_decoded<Event>(operation_, decode); }

private:
    operation::Operation operation_;
};

}  // namespace realtime::text_generation
