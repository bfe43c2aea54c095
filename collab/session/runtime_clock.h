#pragma once

#include <memory>

#include "api/runtime.h"
#include "runtime/clock.h"

// The clock of the live connection task in the application: the steady clock, and jobs on one
// strand of the I/O runtime's workers.
namespace collab::session {

std::shared_ptr<runtime::Clock> runtime_clock(api::IoRuntime runtime);

}  // namespace collab::session
