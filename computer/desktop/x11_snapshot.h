#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "computer/desktop/snapshot.h"

struct xcb_connection_t;

namespace computer::open {

// One reading of the display's client windows and the window manager's lists; `own_pid` is the
// process whose windows are never an open application.
Snapshot snapshot_on(xcb_connection_t* connection, std::int32_t own_pid);

// The accessibility bus the session publishes on the root window (AT_SPI_BUS); none without it.
std::optional<std::string> accessibility_bus_on(xcb_connection_t* connection);

}  // namespace computer::open
