/*
 * Builds the coroutine a deletion command spawns: it awaits the writer's answer, sends the request
 * only after a yes, then hands the outcome to the caller's `apply`. The commands keep the task in
 * `commands_->deletion_task`; the coroutine empties that field on a no, or just before `apply`, so
 * a set field means a deletion is still pending.
 */
#pragma once

#include "util/log.h"
#include "workspace/commands/in_window.h"
#include "connection/on_main.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

// `start(Workspace&, Context<Workspace>&)` gives the request's task; `apply(Workspace&,
// RequestResult<void>, Window&, Context<Workspace>&)` applies its outcome.
template <typename Start, typename Apply>
auto Workspace::delete_after_confirming(vorn::Task<bool> answer, Start start, Apply apply)
{
    return [answer = std::move(answer), start = std::move(start), apply = std::move(apply)](
               vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        bool const yes = co_await std::move(answer);
        // Stays empty when the answer is no or the workspace has gone, which tells the code after
        // the update that there is no reply to await.
        std::optional<vorn::Task<connection::RequestResult<void>>> request;
        bool const alive = commands::update_in_window(self, cx, [&](Workspace& workspace, vorn::Window&, vorn::Context<Workspace>& cx) {
            if (!yes) {
                workspace.commands_->deletion_task.reset();
                return;
            }
            request.emplace(start(workspace, cx));
        });
        if (!alive || !request) {
            co_return;
        }
        auto outcome = co_await std::move(*request);
        bool const applied = commands::update_in_window(self, cx, [&](Workspace& workspace, vorn::Window& window,
                                                                       vorn::Context<Workspace>& cx) {
            workspace.commands_->deletion_task.reset();
            apply(workspace, std::move(outcome), window, cx);
        });
        if (!applied) {
            util::log::debug("workspace::commands", "the workspace closed during a deletion");
        }
    };
}

}  // namespace workspace
