#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "vorn/app/app.h"

namespace workspace {
class Workspace;
}  // namespace workspace

namespace workspace::vael {

// Runs `f(Workspace&, Window&, Context<Workspace>&)` in the workspace's window; none when either
// is gone.
// (`Workspace` must be complete where it is called.)
template <typename F>
auto in_workspace(vorn::WeakEntity<Workspace> const& self, vorn::AsyncWindowContext& cx, F f)
    -> std::optional<std::invoke_result_t<F&, Workspace&, vorn::Window&, vorn::Context<Workspace>&>>
{
    using R = std::invoke_result_t<F&, Workspace&, vorn::Window&, vorn::Context<Workspace>&>;
    auto done = cx.update([&](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) { return f(w, window, c); });
    });
    if (!done || !*done) {
        return std::nullopt;
    }
    return std::optional<R>(std::move(**done));
}

}  // namespace workspace::vael
