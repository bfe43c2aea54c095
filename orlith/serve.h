#pragma once

#include "orlith/run.h"

namespace orlith {

// Until the application's window and event loop take over, the owner serves the activation queue
// here: each activation is logged, and SIGINT or SIGTERM ends the run. Both signals must be
// blocked in every thread (see `block_stop_signals`) so that they arrive here.
util::Result<void> serve_activations(Started started);

// Blocks SIGINT and SIGTERM in the calling thread and the threads it starts later; called first
// thing in the process, before any thread exists.
void block_stop_signals();

}  // namespace orlith
