// The companion moving manuscripts in and out of a project: an export it asks the service for
// and follows until the export dialog can offer the file, and an import whose files only the
// writer can choose, in the import dialog it opens and points at.

#include <algorithm>
#include <chrono>
#include <set>

#include <fmt/format.h>

#include "api/client.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/navigation/history.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/app.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/commands/transfers.h"
#include "workspace/workspace.h"

namespace workspace::vael::transfers {

namespace {

using namespace std::chrono_literals;
using api::document_transfers::operations::TransferOperation;
using api::document_transfers::operations::TransferStatus;
using api::vael::run::Outcome;
using actions::Carried;
using Refusal = std::unique_ptr<actions::Refused>;
using Operations = std::vector<TransferOperation>;

// Carries out the companion's export and import as coroutines that poll the service on a timer and
// end in a receipt or a refusal. An export is created, followed by `follow_export` until its
// status is final or time runs out, and then shown in the export dialog. An import first notes the
// ids of the imports that exist, then opens the dialog, and `follow_imports` watches for ids
// outside that set; noted any later, the writer's new import could pass for an old one. Each poll
// reaches the connection through the workspace, so a closed window also ends the following.
constexpr std::chrono::seconds export_limit{180};
constexpr std::chrono::milliseconds least_export_wait{500};
// Longer than the export's limit, as the writer has to find and choose a file within it. With a
// look every 2 s that is at most 450 looks.
constexpr std::chrono::seconds import_limit{900};
constexpr std::chrono::seconds import_wait{2};
constexpr std::string_view import_caption =
    "Choose the file to import here, then press Import. I can't open files on your computer, so the choice is yours.";

Refusal request_failed(connection::RequestError const& error) { return actions::refused(error.message(), std::nullopt); }

// Any status not named here keeps the export being followed, a requested cancellation included,
// until the limit passes.
bool export_ended(TransferStatus status)
{
    return status == TransferStatus::Ready || status == TransferStatus::Expired || status == TransferStatus::Cancelled ||
           status == TransferStatus::Failed;
}

// The states in which an import is waited for even with the dialog closed. A requested
// cancellation belongs here because its result is still open.
bool committing(TransferStatus status)
{
    return status == TransferStatus::CommitQueued || status == TransferStatus::Committing || status == TransferStatus::CancelRequested;
}

// The states that keep the wait going only while the dialog is open. `Ready` ends an export but
// not an import, which has still to be committed.
bool in_progress(TransferStatus status)
{
    return status == TransferStatus::Receiving || status == TransferStatus::Queued || status == TransferStatus::Converting ||
           status == TransferStatus::Ready;
}

api::document_transfers::TransferFormat format_of(api::vael::command::ExportFormat format)
{
    using F = api::vael::command::ExportFormat;
    using T = api::document_transfers::TransferFormat;
    switch (format) {
    case F::pdf:
        return T::Pdf;
    case F::docx:
        return T::Docx;
    case F::md:
        return T::Md;
    case F::txt:
        return T::Txt;
    }
    // Reached only by a value that none of the cases names.
    return T::Pdf;
}

}  // namespace

// Gives the pause before the next look at an export. `left` may be negative when the deadline has
// just passed, and the result is then zero.
std::chrono::milliseconds export_wait(std::uint64_t poll_after_ms, std::chrono::milliseconds left)
{
    // The service's advice, never under 500 ms, and never past the follow's own limit.
    auto const advised = std::chrono::milliseconds(std::min<std::uint64_t>(poll_after_ms, 3'600'000));
    // The cap of an hour above keeps a huge advised number from overflowing the signed
    // milliseconds. This minimum keeps an advice of 0 from turning the loop into a stream of
    // requests.
    auto const wait = std::max(advised, least_export_wait);
    // Since the wait is at least 500 ms, the clamp's bounds are always in order. An advice of 2000
    // with 170000 left gives 2000, an advice of 100 gives 500, and with only 300 left either gives
    // 300.
    return std::clamp(left, std::chrono::milliseconds::zero(), wait);
}

// Follows one export until it ends or the limit passes; the last operation seen.
vorn::Task<std::expected<TransferOperation, Refusal>> follow_export(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx,
                                                                    std::string project, TransferOperation operation)
{
    auto const& clock = cx.app().background_executor();
    auto const deadline = clock.now() + export_limit;
    // An export that has already ended when it comes in is returned without another request.
    while (!export_ended(operation.status) && clock.now() < deadline) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now());
        co_await clock.timer(export_wait(operation.poll_after_ms, left));
        // The update only starts the request and hands back its task, which is awaited outside, so
        // the workspace isn't held while the service answers. The id and project are copied into
        // the request, independent of `operation`, which is replaced below.
        auto reading = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
            return connection::run(c, w.connection(), [project, id = operation.id](api::Client const& client, std::string const& token) {
                return client.document_export(token, project, id);
            });
        });
        if (!reading) {
            co_return std::unexpected(deletion::closed(reading.error()));
        }
        auto read = co_await std::move(*reading);
        // One failed reading ends the following with that error; there is no second try.
        if (!read) {
            co_return std::unexpected(request_failed(read.error()));
        }
        operation = std::move(*read);
    }
    // Also reached when the limit has passed, with a status that isn't final. That is no error
    // here, so the caller has to look at the status.
    co_return operation;
}

// Looks at the project's imports every 2 s while an import the action did not know runs, or the
// dialog is open and none has ended yet; the new imports, and whether the wait ended in time.
vorn::Task<std::expected<std::pair<Operations, bool>, Refusal>> follow_imports(vorn::WeakEntity<Workspace> self,
                                                                                 vorn::AsyncWindowContext cx, std::string project,
                                                                                 std::set<std::string> known)
{
    auto const& clock = cx.app().background_executor();
    auto const deadline = clock.now() + import_limit;
    Operations fresh;
    while (clock.now() < deadline) {
        co_await clock.timer(import_wait);
        auto reading = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
            auto listing = connection::run(c, w.connection(), [project](api::Client const& client, std::string const& token) {
                return client.document_imports(token, project);
            });
            // Whether the dialog is open is noted as the request starts, so that it is never newer
            // than the list it is judged with.
            return std::pair(std::move(listing), w.import_dialog() != nullptr);
        });
        if (!reading) {
            co_return std::unexpected(deletion::closed(reading.error()));
        }
        auto listed = co_await std::move(reading->first);
        if (!listed) {
            co_return std::unexpected(request_failed(listed.error()));
        }
        // Rebuilt on each look, so it holds the latest status of each new import and no
        // duplicates. When time runs out, the last look is what is returned.
        fresh.clear();
        for (auto& operation : *listed) {
            if (!known.contains(operation.id)) {
                fresh.push_back(std::move(operation));
            }
        }
        bool const open = reading->second;
        // With the dialog open, the wait goes on while there is no new import or one is in
        // progress. With it closed, only a commit or a cancellation under way keeps it going: a
        // queued import then ends the wait, a committing one doesn't. One succeeded import with
        // the dialog open ends it too, unless another is still running.
        bool const going = std::ranges::any_of(fresh, [](auto const& o) { return committing(o.status); }) ||
                           (open && (fresh.empty() || std::ranges::any_of(fresh, [](auto const& o) { return in_progress(o.status); })));
        if (!going) {
            // True means that the wait ended in time, not that anything was imported; the caller
            // finds that out from the statuses.
            co_return std::pair(std::move(fresh), true);
        }
    }
    co_return std::pair(std::move(fresh), false);
}

}  // namespace workspace::vael::transfers

namespace workspace {

vorn::Task<vael::actions::Carried> Workspace::vael_export(api::vael::run::Action const& action,
                                                          api::vael::command::ExportDocument const& asked, vorn::Window& window,
                                                          vorn::Context<Workspace>& cx)
{
    using namespace vael::transfers;
    using api::document_transfers::operations::TransferScope;
    // Stays empty when the command names no page.
    std::vector<api::pages::PageId> pages;
    if (asked.page_id) {
        pages.push_back(*asked.page_id);
    }
    auto const scope = asked.scope == api::vael::command::ExportScope::current_page ? TransferScope::CurrentPage : TransferScope::All;
    // The action's id keys the export, so a receipt lost and the action taken again makes no second file.
    auto creating = connection::run(cx, connection(), [project = asked.project_id, format = format_of(asked.format), scope, pages,
                                                      key = action.id.text](api::Client const& client, std::string const& token) {
        return client.create_export(token, project, format, scope, pages, key);
    });
    // The request is already running at this point. The task takes it along with a copy of the
    // project id, because `asked` and `action` are references that may not outlast this call.
    return cx.spawn_in(window, [project = asked.project_id, creating = std::move(creating)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
        auto created = co_await std::move(creating);
        if (!created) {
            co_return std::unexpected(request_failed(created.error()));
        }
        auto following = follow_export(self, cx, project, std::move(*created));
        auto followed = co_await std::move(following);
        if (!followed) {
            co_return std::unexpected(std::move(followed.error()));
        }
        auto decided = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
            // Opened whatever the outcome, so that the writer finds the export in the dialog even
            // when it failed or is still running.
            w.open_export(project, followed->id, window, c);
            if (followed->status == TransferStatus::Ready) {
                auto result = w.shown("The export is ready to download.", window, c);
                result.stage = api::vael::run::Stage::generated;
                result.project_id = project;
                result.export_id = followed->id;
                return result;
            }
            // The service's own error comes first. What is left without one, such as an expired or
            // cancelled export or one that outran the limit, gets the general refusal below.
            if (followed->error) {
                return std::unexpected(w.refusal(followed->error->message, Outcome::failed, followed->error->code, window, c));
            }
            return std::unexpected(w.refusal("The export did not finish.", Outcome::failed, "export_unfinished", window, c));
        });
        if (!decided) {
            co_return std::unexpected(vael::deletion::closed(decided.error()));
        }
        co_return std::move(*decided);
    });
}

vorn::Task<vael::actions::Carried> Workspace::vael_import(api::vael::command::ImportDocument const& asked, vorn::Window& window,
                                                          vorn::Context<Workspace>& cx)
{
    using namespace vael::transfers;
    // This check and the listing below are started together and awaited one after the other, so
    // the second costs little extra time.
    auto checking = connection::run(cx, connection(), [](api::Client const& client, std::string const& token) {
        return client.document_transfer_capabilities(token);
    });
    auto listing = connection::run(cx, connection(), [project = asked.project_id](api::Client const& client, std::string const& token) {
        return client.document_imports(token, project);
    });
    return cx.spawn_in(window, [project = asked.project_id, checking = std::move(checking), listing = std::move(listing)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
        auto checked = co_await std::move(checking);
        auto const available = menus::availability_of(checked);
        // Empty means that the check itself failed, and only then is there an error to read from
        // `checked`. A value of false means that the check worked and importing is not available.
        if (!available) {
            co_return std::unexpected(request_failed(checked.error()));
        }
        if (!*available) {
            co_return std::unexpected(vael::actions::refused("Importing isn't available on this account.", "transfers_unavailable"));
        }
        auto listed = co_await std::move(listing);
        if (!listed) {
            co_return std::unexpected(request_failed(listed.error()));
        }
        // Finished imports are noted as well, or an old success would be reported as this
        // command's work. With i1 and i2 known and i1, i2, i3 listed later, only i3 is new.
        std::set<std::string> known;
        for (auto const& operation : *listed) {
            known.insert(operation.id);
        }
        // The project first, unless the writer is in it with a page shown, or the dialog is open.
        auto opening = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c)
                                                                 -> std::optional<vorn::Task<Carried>> {
            if (w.import_dialog() || (w.history().current.belongs_to(project) && w.vael_document(c))) {
                return std::nullopt;
            }
            w.navigate(navigation::Place::Project{project}, window, c);
            // The task is returned from the update and awaited outside it. No task means that
            // nothing had to be opened and the dialog can follow at once.
            return vael::app::page_opened(project, std::nullopt, window, c);
        });
        if (!opening) {
            co_return std::unexpected(vael::deletion::closed(opening.error()));
        }
        if (*opening) {
            auto opened = co_await std::move(**opening);
            if (!opened) {
                co_return std::unexpected(std::move(opened.error()));
            }
        }
        auto shown = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            if (!w.import_dialog()) {
                w.open_import(project, std::nullopt, window, c);
            }
            // Comes after the dialog is opened, since the control pointed at belongs to it. The
            // command can go no further alone: the writer chooses the file while `follow_imports`
            // watches.
            w.point_vael("import.file", import_caption, c);
            return true;
        });
        if (!shown) {
            co_return std::unexpected(vael::deletion::closed(shown.error()));
        }
        auto following = follow_imports(self, cx, project, std::move(known));
        auto followed = co_await std::move(following);
        // Done before the result is looked at, so that the caption goes away on failure as well.
        vael::deletion::stop_pointing(self, cx);
        if (!followed) {
            co_return std::unexpected(std::move(followed.error()));
        }
        auto decided = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
            auto const& [fresh, ended] = *followed;
            std::vector<std::string> imported;
            for (auto const& operation : fresh) {
                if (operation.status == TransferStatus::Succeeded) {
                    imported.push_back(operation.id);
                }
            }
            // A success outweighs all else, even a passed limit or another import's failure: one
            // succeeded and one failed give "Imported 1 file."
            if (!imported.empty()) {
                auto result = w.shown(imported.size() == 1 ? std::string("Imported 1 file.") : fmt::format("Imported {} files.", imported.size()),
                                      window, c);
                result.stage = api::vael::run::Stage::saved;
                result.project_id = project;
                // Cut only after the summary has counted them: 14 imports give "Imported 14
                // files." and 10 ids.
                imported.resize(std::min<std::size_t>(imported.size(), 10));
                result.import_ids = std::move(imported);
                return result;
            }
            if (!ended) {
                return std::unexpected(w.refusal("The import didn't finish while I waited. The import window keeps it.", Outcome::failed,
                                                 "import_unfinished", window, c));
            }
            // The first error in the order of the service's list is the one told; its code is cut
            // to 80 characters.
            for (auto const& operation : fresh) {
                if (operation.error) {
                    auto const code = operation.error->code.substr(0, 80);
                    return std::unexpected(w.refusal(operation.error->message, Outcome::failed, code, window, c));
                }
            }
            // What remains is a wait that ended with neither a success nor an error, as when the
            // writer closes the dialog without choosing a file. That is a choice, so it counts as
            // cancelled, not failed.
            return std::unexpected(w.refusal("The import window closed before anything was imported.", Outcome::cancelled, std::nullopt,
                                             window, c));
        });
        if (!decided) {
            co_return std::unexpected(vael::deletion::closed(decided.error()));
        }
        co_return std::move(*decided);
    });
}

}  // namespace workspace
