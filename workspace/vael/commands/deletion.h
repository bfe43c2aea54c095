#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "util/error.h"
#include "vorn/app/app.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// Deleting a page or a project for the companion: it opens the workspace's own confirmation and
// points at its accept button; only the writer's click deletes. Also the waits the companion's
// executors share while the writer answers.
namespace workspace::vael::deletion {

inline constexpr std::string_view target = "workspace::vael::deletion";
inline constexpr std::string_view window_closed = "The window closed before the action ended.";

// Polling interval of `until`.
inline constexpr std::chrono::milliseconds poll{100};
// How long the writer has to answer, and how long the deletion may take after the answer.
inline constexpr std::chrono::seconds answer_limit{600};
inline constexpr std::chrono::seconds page_settle_limit{30};
inline constexpr std::chrono::seconds project_settle_limit{10};

inline constexpr std::string_view page_caption = "Delete removes this page, and it can't be undone. Choose Cancel to keep it.";

// The refusal of an action whose window or workspace went away while it waited; logs the cause.
std::unique_ptr<actions::Refused> closed(util::Error const& error);

using Condition = std::function<bool(Workspace const&, vorn::App const&)>;
using Waited = std::expected<bool, std::unique_ptr<actions::Refused>>;

// True as soon as `holds` does (looked at before the first wait), false once `limit` passed, the
// window-closed refusal when the workspace or its window is gone.
vorn::Task<Waited> until(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx, std::chrono::milliseconds limit,
                         Condition holds);

// Takes the companion's pointer down; only logs when the workspace is gone.
void stop_pointing(vorn::WeakEntity<Workspace> const& self, vorn::AsyncWindowContext const& cx);

// Waits up to `answer_limit` for the writer to answer the workspace's confirmation, then takes the
// companion's pointer down: whether they answered in time.
vorn::Task<Waited> answered(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx);

// The caption of a project deletion: the trimmed title in curly quotes, or "this project".
std::string project_caption(std::string_view title);

}  // namespace workspace::vael::deletion
