#pragma once

#include <cstdint>

#include "computer/desktop/snapshot.h"

struct xcb_connection_t;

namespace computer::open {

// One reading of the display's client windows and the window manager's lists; `own_pid` is the
// process whose windows are never an open application.
Snapshot snapshot_on(xcb_connection_t* connection, std::int32_t own_pid);

}  // namespace computer::open
