#pragma once

#include <string_view>

#include "util/log.h"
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

// The body of a command's task, for `Context::spawn_in` on the workspace's window: it awaits the
// request and hands its result to `apply(Workspace&, Result, Window&, Context<Workspace>&)`,
// which first empties the command's field. When the workspace or its window has gone by then,
// `gone` is logged at debug level under `target` and the result is dropped.
template <typename Result, typename Apply>
auto when_answered(vorn::Task<Result> request, std::string_view target, std::string_view gone, Apply apply)
{
    return [request = std::move(request), target, gone, apply = std::move(apply)](
               vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(request);
        bool const applied = update_in_window(self, cx, [&](Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& c) {
            apply(workspace, std::move(result), window, c);
        });
        if (!applied) {
            util::log::debug(target, "{}", gone);
        }
    };
}

}  // namespace workspace::commands
