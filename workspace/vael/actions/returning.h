#pragma once

#include <type_traits>

#include "util/error.h"
#include "vorn/app/app.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// How an action's task comes back into its workspace after a wait: through the window, then the
// weak handle, so that a closed window or a released workspace is an error the action reports.
namespace workspace::vael::actions {

// Runs `f(Workspace&, Window&, Context<Workspace>&)` in the workspace's window; the framework's
// error ("window not found", "entity released", "app is quitting") when either is gone.
template <typename W, typename F>
auto in_workspace(vorn::WeakEntity<W> const& self, vorn::AsyncWindowContext const& cx, F&& f)
    -> util::Result<std::invoke_result_t<F&, W&, vorn::Window&, vorn::Context<W>&>>
{
    using R = std::invoke_result_t<F&, W&, vorn::Window&, vorn::Context<W>&>;
    auto done = cx.update([&](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](W& w, vorn::Context<W>& c) -> R { return f(w, window, c); });
    });
    if (!done) {
        return std::unexpected(std::move(done.error()));
    }
    if (!*done) {
        return std::unexpected(std::move(done->error()));
    }
    if constexpr (std::is_void_v<R>) {
        return {};
    } else {
        return std::move(**done);
    }
}

}  // namespace workspace::vael::actions
