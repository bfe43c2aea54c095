// The workspace's one transfer dialog at a time: opening the import or export dialog, handling
// its events, and closing it.

#include <utility>

#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/window_input/window_input.h"
#include "workspace/parts/parts.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/transfers.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

using transfers::export_::ExportDialog;
using transfers::export_::ExportEvent;
using transfers::export_::ExportSubject;
using transfers::import_::ImportDialog;
using transfers::import_::ImportEvent;

// Mirrors whether a dialog is up into the shared Transfers entity and notifies its observers. The
// dialog itself lives in panels_->transfer_dialog, so code that fills or empties that slot must
// call this too, or the two disagree.
void set_dialog_open(bool open, vorn::Entity<transfers::Transfers> const& transfers, vorn::App& app)
{
    transfers.update(app, [open](transfers::Transfers& t, vorn::Context<transfers::Transfers>& cx) {
        t.dialog_open = open;
        cx.notify();
    });
}

}  // namespace

// Builds the import dialog, subscribes to it, moves the focus into it and stores it in the
// workspace's single dialog slot. Without a project the import makes a new one; with running set,
// the dialog picks up that operation instead of starting fresh.
void Workspace::open_import(std::optional<library::ProjectId> project, std::optional<std::string> running,
                            vorn::Window& window, vorn::Context<Workspace>& cx)
{
    namespace operations = api::document_transfers::operations;
    operations::ImportDestination destination = operations::NewProject{};
    if (project) {
        destination = operations::ExistingProject{std::move(*project)};
    }
    // The limits come from the capabilities held by Transfers at this moment; the dialog gets a
    // copy, so a later change there does not reach an open dialog.
    auto const limits = commands::transfers::import_limits(cx.read_entity(*panels_->transfers).capabilities());
    // Taken before running is moved into the dialog below, after which it no longer tells whether
    // there was anything to resume.
    bool const resuming = running.has_value();
    auto dialog = cx.new_entity<ImportDialog>([&](vorn::Context<ImportDialog>& c) {
        return ImportDialog(std::move(destination), session_->connection, ImportDialog::Limits{limits.files, limits.bytes},
                            std::move(running), c);
    });
    // Every event handled here ends by closing the dialog, whatever its kind. An Imported event
    // opens its result first, because open_imported may still clear the stored focus that closing
    // would otherwise restore.
    auto subscription = cx.subscribe_in(
        dialog, window,
        [](Workspace& self, vorn::Entity<ImportDialog> const&, ImportEvent const& event, vorn::Window& window, vorn::Context<Workspace>& cx) {
            if (std::holds_alternative<ImportEvent::SessionEnded>(event.value)) {
                self.end_session(cx);
            } else if (auto const* imported = std::get_if<ImportEvent::Imported>(&event.value)) {
                self.open_imported(imported->result, window, cx);
            }
            self.close_transfer_dialog(window, cx);
        });
    // Runs after the subscription is made, so an event emitted while the resumed operation is read
    // already has a listener. The zero is the delay: the first read does not wait.
    if (resuming) {
        dialog.update(cx, [](ImportDialog& d, vorn::Context<ImportDialog>& c) { d.read_resumed(std::chrono::milliseconds(0), c); });
    }
    auto focus = cx.read_entity(dialog).focus_handle();
    std::optional<vorn::FocusHandle> restore;
    // The old focus is read before the dialog takes it; in the other order restore would point at
    // the dialog itself.
    if (auto* input = window.input()) {
        restore = input->focused(cx);
        input->focus(focus, cx);
    }
    // The slot owns the dialog together with its subscription, so both last until the slot is
    // emptied or filled again.
    panels_->transfer_dialog.emplace(parts::Panels::TransferDialog{std::move(dialog), std::move(subscription), std::move(restore)});
    set_dialog_open(true, *panels_->transfers, cx);
    cx.notify();
}

// Refreshes the library and moves to the first imported page. With no pages in the result, only
// the project list is read again: there is no navigation, and the focus returns to where it was
// before the dialog.
void Workspace::open_imported(api::document_transfers::operations::ImportResult const& result, vorn::Window& window,
                              vorn::Context<Workspace>& cx)
{
    // The new pages, and a new project, are not in the lists the library holds.
    std::optional<library::PageId> first;
    if (!result.pages.empty()) {
        first = result.pages.front().id;
    }
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.retry_projects(c);
        if (first) {
            library.reopen_project(result.project_id, first, c);
        }
    });
    if (first) {
        // The writer moves on to the new page: what had the focus before is not on screen there.
        if (panels_->transfer_dialog) {
            panels_->transfer_dialog->restore.reset();
        }
        navigate(navigation::Place::Page{result.project_id, *first}, window, cx);
    }
}

// Opens the export dialog, handing over what the workspace already knows about the project so the
// dialog need not read it again. If a page of another project is open, or none is, the subject
// carries neither open page nor page list and the dialog reads the pages itself.
void Workspace::open_export(library::ProjectId project, std::optional<std::string> resume, vorn::Window& window,
                            vorn::Context<Workspace>& cx)
{
    ExportSubject subject{project, std::nullopt, std::nullopt, std::move(resume)};
    if (writing_->open_page) {
        auto const& view = writing_->open_page->view;
        auto const& page = cx.read_entity(view).page();
        if (page.project_id == project) {
            // The dialog receives a downgraded handle to the view, not the workspace's own.
            subject.open_page = transfers::export_::OpenPage{page.id, view.downgrade()};
            auto const& open = cx.read_entity(views_->library).open();
            if (open && open->project == project) {
                // The list is used only when the library has it loaded and it belongs to this
                // project; otherwise pages stays unset, even though open_page is filled.
                if (auto const* listed = open->pages.known()) {
                    subject.pages = commands::transfers::export_pages(*listed);
                }
            }
        }
    }
    // This and the copy of resume below are taken before subject is moved into the dialog.
    bool const read_pages = !subject.pages;
    auto resuming = subject.resume;
    auto dialog = cx.new_entity<ExportDialog>([&](vorn::Context<ExportDialog>& c) {
        return ExportDialog(std::move(subject), session_->connection, c);
    });
    // Both kinds of ending close the dialog; an ended session is dealt with first. Saving is a
    // separate event type with its own subscription below, and does not close the dialog.
    auto subscription = cx.subscribe_in(dialog, window,
                                        [](Workspace& self, vorn::Entity<ExportDialog> const&, ExportEvent const& event,
                                           vorn::Window& window, vorn::Context<Workspace>& cx) {
                                            if (event == ExportEvent::SessionEnded) {
                                                self.end_session(cx);
                                            }
                                            self.close_transfer_dialog(window, cx);
                                        });
    // A saved file puts the export's banner away.
    auto saving = cx.subscribe(dialog, [](Workspace& self, vorn::Entity<ExportDialog> const&, transfers::export_::ExportSaved const& saved,
                                          vorn::Context<Workspace>& cx) {
        self.panels_->transfers->update(cx, [&](transfers::Transfers& t, vorn::Context<transfers::Transfers>& c) { t.saved(saved.export_id, c); });
    });
    // Both subscriptions exist by now, so nothing emitted from these calls is missed. The page
    // read and the resume are independent: either, both or neither may run.
    dialog.update(cx, [&](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        if (read_pages) {
            d.read_pages(c);
        }
        if (resuming) {
            d.resume(std::move(*resuming), c);
        }
    });
    auto focus = cx.read_entity(dialog).focus_handle();
    std::optional<vorn::FocusHandle> restore;
    if (auto* input = window.input()) {
        restore = input->focused(cx);
        input->focus(focus, cx);
    }
    panels_->transfer_dialog.emplace(
        parts::Panels::TransferDialog{std::move(dialog), std::move(subscription), std::move(restore), std::move(saving)});
    set_dialog_open(true, *panels_->transfers, cx);
    cx.notify();
}

// Empties the slot, tells Transfers, then gives the focus back. A call with no dialog open does
// nothing, so repeated closing is harmless.
void Workspace::close_transfer_dialog(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!panels_->transfer_dialog) {
        return;
    }
    // The exchange clears the slot before anything else runs, so code reached from the updates
    // below already sees no dialog. Only the focus handle is kept; the rest of the old value,
    // subscriptions included, is dropped at the end of this statement.
    std::optional<vorn::FocusHandle> const restore = std::exchange(panels_->transfer_dialog, std::nullopt)->restore;
    set_dialog_open(false, *panels_->transfers, cx);
    // What the dialog left running is listed at once, for the banner.
    panels_->transfers->update(cx, [](transfers::Transfers& t, vorn::Context<transfers::Transfers>& c) { t.read_operations(c); });
    // The focus goes back where the writer was, as a dialog gives it back.
    if (auto* input = window.input(); input && restore) {
        input->focus(*restore, cx);
    } else {
        focus_self(window, cx);
    }
    cx.notify();
}

// Null when no dialog is open or the open one is an import. The pointer leads into the slot, so it
// must not be kept past a close or the opening of another dialog.
vorn::Entity<ExportDialog> const* Workspace::export_dialog() const
{
    return panels_->transfer_dialog ? std::get_if<vorn::Entity<ExportDialog>>(&panels_->transfer_dialog->dialog) : nullptr;
}

vorn::Entity<ImportDialog> const* Workspace::import_dialog() const
{
    return panels_->transfer_dialog ? std::get_if<vorn::Entity<ImportDialog>>(&panels_->transfer_dialog->dialog) : nullptr;
}

std::optional<vorn::AnyElement> Workspace::render_transfer_dialog()
{
    if (!panels_->transfer_dialog) {
        return std::nullopt;
    }
    // The slot holds either kind of dialog, and the generic lambda wraps whichever is there as an
    // element.
    return std::visit([](auto const& dialog) { return vorn::into_any_element(vorn::AnyView(dialog)); }, panels_->transfer_dialog->dialog);
}

}  // namespace workspace
