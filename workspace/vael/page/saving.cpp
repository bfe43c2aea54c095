// The save that ends every companion page change.

#include "workspace/vael/page/saving.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "api/vael/context.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::vael::page {

namespace {

constexpr std::string_view page_closed = "The page closed before it was saved.";

}  // namespace

// The work falls in two halves: the view is told of the edit and starts its save before this
// returns, and the spawned task then waits for the report and builds the result. Every refusal
// below is marked as applied, because by then the edit is already in the page.
vorn::Task<actions::Carried> saving(SaveRequest request, vorn::WeakEntity<Workspace> workspace, vorn::Window& window,
                                    vorn::App& app)
{
    auto report = request.view.update(app, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& cx) {
        // The editor's change reaches the view only after this update; told now, the save that
        // follows carries it instead of reporting the page as already saved.
        view.edited(cx);
        return view.save_reporting(std::nullopt, cx);
    });
    // Copied out before the request is moved into the task. The result therefore names the page
    // that was saved, even if the view shows another one by the time the report arrives.
    auto const page = request.view.read(app).page();
    // The task takes the window's handle and a weak workspace, since the references passed in
    // can't be relied on once it suspends. Both are looked up again after the wait.
    return app.to_async().spawn([request = std::move(request), report = std::move(report), page, workspace = std::move(workspace),
                                 handle = window.handle()](vorn::AsyncApp async) mutable -> vorn::Task<actions::Carried> {
        auto arrived = co_await std::move(report);
        std::optional<std::string> not_saved;
        // An empty report means that no outcome ever came, which counts as not saved just as a
        // reported failure does.
        if (!arrived) {
            util::log::debug(page_target, "the page closed before it was saved: {}", "the report never came");
            not_saved = std::string(page_closed);
        } else if (auto const* failed = std::get_if<writing_view::draft::SaveReport::NotSaved>(&arrived->outcome)) {
            not_saved = std::string(failed->message);
        }
        std::optional<api::vael::context::Context> context;
        // The context is read after the report has arrived, so it describes the workspace as it
        // stands after the save attempt.
        auto reached = async.update_window(handle, [&](vorn::Window& window, vorn::App& app) {
            auto owner = workspace.upgrade();
            if (owner) {
                context = owner->read(app).vael_context(window, app);
            }
        });
        // Tested before the save's own outcome: with no context to return, the answer is
        // "outcome_unknown" whether the report told of success or failure.
        if (!reached || !context) {
            util::log::debug(page_target, "the window closed as Vael's change was saved: {}",
                             reached ? std::string("entity released") : fmt::format("{}", reached.error()));
            auto refused = actions::refused("The window closed before the page was saved. Check it before continuing.",
                                            "outcome_unknown");
            refused->result.stage = api::vael::run::Stage::applied;
            co_return std::unexpected(std::move(refused));
        }
        if (not_saved) {
            // The two sentences are joined, for example "Rewrote the passage, but saving was not
            // confirmed. The page closed before it was saved."
            auto refused = actions::refused(fmt::format("{} {}", request.unconfirmed_summary, *not_saved), "save_failed");
            refused->result.stage = api::vael::run::Stage::applied;
            refused->result.context = std::move(context);
            co_return std::unexpected(std::move(refused));
        }
        api::vael::run::ActionResult result;
        result.stage = api::vael::run::Stage::saved;
        result.summary = request.saved_summary;
        result.project_id = page.project_id;
        result.page_id = page.id;
        // Another page may have been opened while the save ran. Its revision must not be given as
        // this page's, so on a mismatch the field is left as it was.
        if (context->document && context->document->page_id == page.id) {
            result.revision = context->document->revision;
        }
        if (request.replaced) {
            // Limited before narrowing: a count of 4294967296 becomes 4294967295, where a bare
            // cast would wrap it to 0.
            result.replaced = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(*request.replaced, std::numeric_limits<std::uint32_t>::max()));
        }
        // Moved last, because the revision above is still read from it.
        result.context = std::move(context);
        co_return std::move(result);
    });
}

}  // namespace workspace::vael::page
