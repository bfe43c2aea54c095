#pragma once

#include <optional>
#include <string>
#include <vector>

#include "computer/desktop/open_app.h"

struct xcb_connection_t;

// What is open on this computer: the applications that show windows on the X display, each with
// its windows and the documents they show, the one with the topmost window first.
namespace computer::open {

// On the display of DISPLAY; empty when there is none.
std::vector<OpenApp> open_apps();

// On an open connection, leaving out `own_pid`'s windows (this program's by default), with the
// documents the accessibility bus at `accessibility` tells (none: no documents).
std::vector<OpenApp> open_apps_on(xcb_connection_t* connection);
std::vector<OpenApp> open_apps_on(xcb_connection_t* connection, std::int32_t own_pid, std::optional<std::string> const& accessibility);

}  // namespace computer::open
