#pragma once

#include "workspace/workspace.h"

namespace workspace::commands {

// Runs `f(Workspace&, Window&, Context<Workspace>&)` inside an update of the workspace in its
// window; false when either has gone, and then nothing ran.
template <typename F>
bool update_in_window(vorn::WeakEntity<Workspace> const& self, vorn::AsyncWindowContext& cx, F f)
{
    auto ran = cx.update([&](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& c) { f(workspace, window, c); }).has_value();
    });
    return ran && *ran;
}

}  // namespace workspace::commands
