#pragma once

#include <memory>
#include <utility>
#include <variant>

#include "vorn/app/app.h"
#include "workspace/local/background.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/workspace.h"

namespace workspace::vael::computer {

// A row whose whole work is one blocking job, `job(local store, record)`, run on the background
// executor; its result gets the request's context when the workspace is still there to give it.
template <typename Record, typename Job>
class BackgroundRow final : public actions::Executor {
public:
    explicit BackgroundRow(Job job) : job_(std::move(job)) {}

    vorn::Task<actions::Carried> carry_out(api::vael::run::Action const& action, Workspace& workspace, vorn::Window& window,
                                           vorn::Context<Workspace>& cx) override
    {
        auto asked = std::get<Record>(action.command.argument);
        return cx.spawn_in(window, [asked = std::move(asked), local = workspace.local(), job = job_](
                                       vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<actions::Carried> {
            // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
            auto working = local::in_background(cx.app().background_executor(),
                                                [asked = std::move(asked), local = std::move(local), job]() { return job(local, asked); });
            auto carried = co_await std::move(working);
            if (carried) {
                auto context = actions::in_workspace(self, cx, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                    return w.vael_context(window, c);
                });
                if (context) {
                    carried->context = std::move(*context);
                }
            }
            co_return std::move(carried);
        });
    }

private:
    Job job_;
};

template <typename Record, typename Job>
std::shared_ptr<actions::Executor> background_row(Job job)
{
    return std::make_shared<BackgroundRow<Record, Job>>(std::move(job));
}

}  // namespace workspace::vael::computer
