#pragma once

#include <string>
#include <vector>

#include "api/vael/submission.h"

struct xcb_connection_t;

// What is open on this computer, for the companion's requests: the applications that show
// windows on the X display, each with its windows, the one holding the active window first.
namespace computer::open {

// On the display of DISPLAY; empty when there is none.
std::vector<api::vael::OpenApp> open_apps();

// On an open connection: the window manager's client list, else the root's mapped children.
std::vector<api::vael::OpenApp> open_apps_on(xcb_connection_t* connection);

}  // namespace computer::open
