#pragma once

// A window whose root is the workspace itself, over a signed-in connection and a store file, with
// the keys and the kit the application binds at start-up.

#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/workspace.h"

namespace workspace_views {

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<workspace::Workspace> workspace;
};

// Opens the window at `bounds`, focused on the workspace.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, workspace::connection::Connection connection,
                          workspace::local::LocalStore local);

}  // namespace workspace_views
