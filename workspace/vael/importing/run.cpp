// The companion's "import_file" and "import_note": the service asked whether this account may
// import, the one file prepared in the background, the import dialog driven, and what the import
// made reported.

#include <fmt/format.h>

#include "api/client.h"
#include "api/vael/command.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/importing/import.h"
#include "workspace/vael/importing/made.h"
#include "workspace/workspace.h"

namespace workspace {

// Both import actions come down to one preparation callable, which differs only in what it reads,
// and pass it to a shared sequence that runs as a single window task. The task asks the service
// first, prepares the file on the background executor, drives the dialog, cleans up and then
// builds the reply. A refusal by the service ends it before any scratch folder is named; a later
// failure is held until the cleanup has run. The scratch folder's path ties preparation, dialog
// and cleanup together.
vorn::Task<vael::actions::Carried> Workspace::vael_import_file(api::vael::command::ImportFile const& asked, vorn::Window& window,
                                                               vorn::Context<Workspace>& cx)
{
    // The callable owns copies of the store and the request, because it runs later on the
    // background executor, when the reference `asked` may no longer be valid.
    auto preparation = [local = local(), asked](std::filesystem::path const& scratch) {
        return vael::importing::prepare_file(local, asked, scratch);
    };
    return vael_import_made(std::move(preparation), asked.project_id, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_import_note(api::vael::command::ImportNote const& asked, vorn::Window& window,
                                                               vorn::Context<Workspace>& cx)
{
    // This desktop has no notes application that answers questions, so the note is asked of no host.
    auto preparation = [local = local(), asked](std::filesystem::path const& scratch) {
        return vael::importing::prepare_note(local, asked, scratch, std::nullopt);
    };
    return vael_import_made(std::move(preparation), asked.project_id, window, cx);
}

// Resolves to the reply or to a refusal. An empty `project_id` means the import makes a new
// project.
vorn::Task<vael::actions::Carried> Workspace::vael_import_made(VaelPreparation preparation, std::optional<std::string> project_id,
                                                               vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto checking = connection::run(cx, connection(), [](api::Client const& client, std::string const& token) {
        return client.document_transfer_capabilities(token);
    });
    return cx.spawn_in(window, [preparation = std::move(preparation), project_id = std::move(project_id), checking = std::move(checking)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<vael::actions::Carried> {
        namespace importing = vael::importing;
        auto checked = co_await std::move(checking);
        // Three outcomes: empty when the check itself failed, false when the service said no, true
        // to go on. A 503 coded "transfers_unavailable" counts as a no, while a 500 or a dropped
        // connection leaves this empty and the request error's own sentence is reported.
        auto const available = menus::availability_of(checked);
        if (!available) {
            co_return std::unexpected(vael::actions::refused(checked.error().message(), "transfers_unavailable"));
        }
        if (!*available) {
            co_return std::unexpected(vael::actions::refused("Importing isn't available on this account.", "transfers_unavailable"));
        }
        auto const folder = importing::scratch();
        auto preparing = local::in_background(cx.app().background_executor(),
                                              [preparation = std::move(preparation), folder]() { return preparation(folder); });
        auto made = co_await std::move(preparing);
        // A default-made expected holds a value, here an empty pair, so both branches below must
        // assign it or a failed preparation would be reported as an import.
        std::expected<std::pair<std::string, importing::ImportResult>, importing::Refusal> imported;
        std::string label;
        if (made) {
            // Copied out first, since `*made` is moved into the import on the next line.
            label = made->label;
            auto importing_made = importing::import(self, cx, project_id, folder, std::move(*made));
            imported = co_await std::move(importing_made);
        } else {
            imported = std::unexpected(std::move(made.error()));
        }
        // Reached after success and refusal alike, so the pointing ends and the scratch folder is
        // removed before either way out.
        vael::deletion::stop_pointing(self, cx);
        importing::remove_scratch(cx, folder);
        if (!imported) {
            co_return std::unexpected(std::move(imported.error()));
        }
        // The workspace may have closed during the awaits, so it is reached again through the weak
        // handle, and its absence becomes a refusal.
        auto reported = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            auto const& [id, result] = *imported;
            std::optional<api::document_transfers::operations::ImportedPage> first;
            if (!result.pages.empty()) {
                first = result.pages.front();
            }
            api::vael::run::ActionResult reply;
            reply.summary = fmt::format("Imported {} {}: {}.", label, project_id ? "into the project" : "as a new project",
                                        importing::pages(first, result.pages.size()));
            reply.import_ids = {id};
            // Taken from the result and not from the request, which names no project when a new
            // one was made.
            reply.project_id = result.project_id;
            if (first) {
                reply.page_id = first->id;
            }
            reply.context = w.vael_context(window, c);
            return reply;
        });
        if (!reported) {
            co_return std::unexpected(vael::deletion::closed(reported.error()));
        }
        co_return std::move(*reported);
    });
}

}  // namespace workspace
