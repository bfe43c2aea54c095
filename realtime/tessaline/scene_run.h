#pragma once

#include "realtime/operation/decoded.h"
#include "realtime/tessaline/frame.h"
#include "realtime/tessaline/session.h"

namespace realtime::tessaline {

// The handle of one scene-planning operation; dropping it unfinished cancels the plan.
class SceneRun {
public:
    explicit SceneRun(operation::Operation operation) : operation_(std::move(operation)) {}

    operation::Operation const& operation() const { return operation_; }

    // The next planning event, the service's or the channel's failure, or the unreadable-frame
    // error (the run then goes on); none once the operation has ended.
    runtime::Task<operation::Item<SceneEvent>> next();

private:
    operation::Operation operation_;
};

}  // namespace realtime::tessaline
