#pragma once

// The signed-in workspace in a window of its own, over a connection and a store: what the main
// window shows once the writer is signed in, for the end-to-end tests that drive it through the X
// server. Closing the window lets the open page save first, as the main window does.

#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/workspace.h"

namespace workspace_window {

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<workspace::Workspace> workspace;
};

// Opens the window at `bounds`, titled "Orlith", focused on the workspace. A close the desktop asks
// for while the open page holds unsaved edits waits for the workspace's departure: the window goes
// when the workspace has left (the page saved, or its changes discarded).
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, connection::Connection connection,
                          workspace::local::LocalStore local);

}  // namespace workspace_window
