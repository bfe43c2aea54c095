#pragma once

#include <array>
#include <memory>

#include "api/vael/command.h"
#include "api/vael/run.h"
#include "vorn/app/app.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// The rows of the companion's dispatcher that features outside the companion carry out: the chat
// panel its chats, the outline its generation, the writer's files and notes, computer use. A
// feature implements `Executor` and installs it for its kinds; each workspace holds its own table,
// made with it. A kind without a row is refused at once as not in this version, so nothing is ever
// silently skipped.
namespace workspace::vael::actions {

class Executor {
public:
    virtual ~Executor() = default;
    // Called inside an update of the workspace, in its window, with the claimed action. Returns a
    // ready result or a task of the window; a task that resumes checks its workspace and window.
    virtual vorn::Task<Carried> carry_out(api::vael::run::Action const& action, Workspace& workspace, vorn::Window& window,
                                          vorn::Context<Workspace>& cx) = 0;
};

// One executor per command kind at most.
class Executors {
public:
    void install(api::vael::command::Kind kind, std::shared_ptr<Executor> executor)
    {
        rows_[static_cast<std::size_t>(kind)] = std::move(executor);
    }
    Executor* of(api::vael::command::Kind kind) const { return rows_[static_cast<std::size_t>(kind)].get(); }

private:
    std::array<std::shared_ptr<Executor>, api::vael::command::kind_count> rows_;
};

// The table with every feature's rows installed.
Executors every_row();

}  // namespace workspace::vael::actions
