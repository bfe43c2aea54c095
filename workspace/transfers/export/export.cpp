// The export dialog and its requests.

#include "workspace/transfers/export/export.h"

#include <algorithm>
#include <chrono>

#include "api/uuid.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "connection/on_main.h"
#include "workspace/transfers/following.h"
#include "workspace/transfers/words.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::transfers::export_ {

namespace {

using api::document_transfers::operations::TransferStatus;
using connection::RequestResult;

}  // namespace

// The first scope depends on whether a page is open. The initialiser reads the member
// `open_page_`, not the moved-from subject, and members are initialised in the order of their
// declaration, so `open_page_` must be declared before `scope_`.
ExportDialog::ExportDialog(ExportSubject subject, connection::Connection connection, vorn::Context<ExportDialog>& cx)
    : connection_(std::move(connection)),
      project_id_(std::move(subject.project_id)),
      open_page_(std::move(subject.open_page)),
      focus_(cx.focus_handle()),
      scope_(open_page_ ? TransferScope::CurrentPage : TransferScope::All)
{
    if (subject.pages) {
        pages_ = std::move(*subject.pages);
    }
}

// The answers to starting, polling, resuming and cancelling all pass through here. A good one
// becomes the current record and may schedule the next poll. A failed one leaves `operation_` and
// `following_` as they were and returns false, so the caller decides whether following stops.
bool ExportDialog::take_answer(connection::RequestResult<TransferOperation> answer, vorn::Context<ExportDialog>& cx)
{
    if (!answer) {
        failed(answer.error(), cx);
        return false;
    }
    follow(std::move(*answer), cx);
    return true;
}

// Sets the sentence to show and, if the session is over, also tells the dialog's listeners. It
// does not notify, so callers do that once they have finished their own changes.
void ExportDialog::failed(connection::RequestError const& error, vorn::Context<ExportDialog>& cx)
{
    problem_ = words::failure(error);
    if (error.session_ended()) {
        cx.emit(ExportEvent::SessionEnded);
    }
}

// ---- the page choice ---------------------------------------------------------------------------

void ExportDialog::read_pages(vorn::Context<ExportDialog>& cx)
{
    auto call = connection::run(cx, connection_, [project = project_id_](api::Client const& client, std::string const& token) {
        return client.pages(token, project);
    });
    // The task is detached because no field holds it. It keeps only a weak handle, so it does not
    // keep a closed dialog alive, and the update then reports failure.
    cx.spawn([call = std::move(call)](vorn::WeakEntity<ExportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = co_await std::move(call);
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            if (listed) {
                dialog.pages_ = commands::transfers::export_pages(*listed);
            } else {
                dialog.failed(listed.error(), cx);
                // Takes `pages_` out of its loading state, so that the check list stops saying
                // that pages are loading.
                dialog.pages_ = PagesFailed{};
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while its pages were read");
        }
    }).detach();
}

void ExportDialog::choose_format(TransferFormat format, vorn::Context<ExportDialog>& cx)
{
    format_ = format;
    cx.notify();
}

void ExportDialog::choose_scope(TransferScope scope, vorn::Context<ExportDialog>& cx)
{
    scope_ = scope;
    cx.notify();
}

// An id is added only when it is not found, so `selected_` holds no duplicates and one erase is
// enough to untick a page.
void ExportDialog::toggle_page(api::pages::PageId const& page, vorn::Context<ExportDialog>& cx)
{
    if (auto ticked = std::ranges::find(selected_, page); ticked != selected_.end()) {
        selected_.erase(ticked);
    } else {
        selected_.push_back(page);
    }
    cx.notify();
}

// The ids to send along with the scope. It is empty for the whole manuscript, where the scope
// alone says what to export. With pages A, B and C listed, ticking C and then A gives A, C.
std::vector<api::pages::PageId> ExportDialog::page_ids() const
{
    switch (scope_) {
    case TransferScope::All:
        return {};
    case TransferScope::CurrentPage:
        return open_page_ ? std::vector{open_page_->page_id} : std::vector<api::pages::PageId>{};
    case TransferScope::SelectedPages:
        break;
    }
    // In project order, whatever order they were ticked in; ticked ids no longer listed drop out.
    std::vector<api::pages::PageId> ids;
    if (auto const* listed = std::get_if<std::vector<ExportPage>>(&pages_)) {
        for (auto const& page : *listed) {
            if (std::ranges::find(selected_, page.page) != selected_.end()) {
                ids.push_back(page.page);
            }
        }
    }
    return ids;
}

// Decides whether the Export button is enabled. The current page needs an open page, and selected
// pages need at least one tick and a page list that is no longer loading.
bool ExportDialog::can_export() const
{
    if (starting_) {
        return false;
    }
    switch (scope_) {
    case TransferScope::All:
        return true;
    case TransferScope::CurrentPage:
        return open_page_.has_value();
    case TransferScope::SelectedPages:
        return !selected_.empty() && !std::holds_alternative<PagesLoading>(pages_);
    }
    return false;
}

// ---- starting and following ----------------------------------------------------------------------

void ExportDialog::start_export(vorn::Context<ExportDialog>& cx)
{
    if (starting_ || (scope_ == TransferScope::CurrentPage && !open_page_) ||
        (scope_ == TransferScope::SelectedPages && selected_.empty())) {
        return;
    }
    problem_.reset();
    // The service exports what it holds, so the open page is saved first, whatever the scope.
    std::optional<runtime::OneshotReceiver<writing_view::draft::SaveReport>> report;
    if (open_page_) {
        // The view is held weakly and may be gone. There is then nothing to save, `report` stays
        // empty, and the export goes on with what the service already holds.
        if (auto view = open_page_->view.upgrade()) {
            report = view->update(cx, [](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
                return v.save_reporting(std::nullopt, c);
            });
        }
    }
    // Holding the task in `starting_` is what marks a start as in progress and blocks a second
    // press. The ids, scope and format are copied now, so changing the form during the save does
    // not alter this export.
    starting_ = cx.spawn([report = std::move(report), ids = page_ids(), connection = connection_, project = project_id_,
                          scope = scope_, format = format_](vorn::WeakEntity<ExportDialog> self,
                                                            vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (report) {
            auto reported = co_await std::move(*report);
            // A save that ended without a report is treated like one that was not saved. Going on
            // would export the page without the writer's latest changes.
            if (!reported || !std::holds_alternative<writing_view::draft::SaveReport::Saved>(reported->outcome)) {
                auto alive = self.update(cx, [](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
                    dialog.starting_.reset();
                    dialog.problem_ = util::SharedString::from_static(page_not_saved);
                    cx.notify();
                });
                if (!alive) {
                    util::log::debug(target, "the export closed while the page was saved");
                }
                co_return;
            }
        }
        // A key per press that gets this far: pressing again after a failure is a new export.
        auto call = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [project, format, scope, ids, key = api::new_uuid()](
                                                        api::Client const& client, std::string const& token) {
                return client.create_export(token, project, format, scope, ids, key);
            });
        });
        if (!call) {
            co_return;
        }
        auto created = co_await std::move(*call);
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            // Cleared on success and failure alike, so that after a failed start the button can be
            // pressed again.
            dialog.starting_.reset();
            (void)dialog.take_answer(std::move(created), cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while it started");
        }
    });
    cx.notify();
}

// Makes the answer the current record and keeps the cycle going: `follow` schedules `poll`, whose
// answer comes back here through `take_answer`, until a status ends the following or a read fails.
void ExportDialog::follow(TransferOperation operation, vorn::Context<ExportDialog>& cx)
{
    std::optional<std::chrono::milliseconds> delay;
    if (!following_ends(operation.status)) {
        // The delay is worked out before the record is moved into `operation_`, and the id is
        // copied for the same reason. An empty delay means that no further poll is due.
        delay = api::document_transfers::operations::following_delay(operation, std::chrono::system_clock::now());
    }
    std::string id = operation.id;
    operation_ = std::move(operation);
    if (delay) {
        poll(std::move(id), *delay, cx);
    } else {
        following_.reset();
    }
    cx.notify();
}

// Makes one read after the delay; it does not loop. Storing the task in `following_` replaces the
// one held before, so there is one poll at a time, and a successful read leads to the next through
// `follow`.
void ExportDialog::poll(std::string export_id, std::chrono::milliseconds delay, vorn::Context<ExportDialog>& cx)
{
    following_ = cx.spawn([connection = connection_, project = project_id_, export_id = std::move(export_id),
                           delay](vorn::WeakEntity<ExportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        co_await cx.background_executor().timer(delay);
        auto call = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [project, export_id](api::Client const& client, std::string const& token) {
                return client.document_export(token, project, export_id);
            });
        });
        if (!call) {
            co_return;
        }
        auto read = co_await std::move(*call);
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            if (!dialog.take_answer(std::move(read), cx)) {
                // Following stops here; the last record stays on screen with the sentence.
                dialog.following_.reset();
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while it was followed");
        }
    });
}

// Picks up an export known only by its id. The first read is sent at once, without a delay, and
// from its answer on the export is followed like one started here.
void ExportDialog::resume(std::string export_id, vorn::Context<ExportDialog>& cx)
{
    resuming_ = true;
    auto call = connection::run(cx, connection_, [project = project_id_, export_id = std::move(export_id)](
                                                     api::Client const& client, std::string const& token) {
        return client.document_export(token, project, export_id);
    });
    following_ = cx.spawn([call = std::move(call)](vorn::WeakEntity<ExportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(call);
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            // `resuming_` is cleared only once a record has been read. After a failed read it
            // stays set, next to the problem sentence, until `reset` clears it.
            if (read) {
                dialog.resuming_ = false;
            }
            if (!dialog.take_answer(std::move(read), cx)) {
                dialog.following_.reset();
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while it was read");
        }
    });
    cx.notify();
}

// Asks the service to cancel and treats the answer as a fresh record. If its status ends the
// following, `follow` drops the pending poll; otherwise polling goes on from the new record. A
// failed cancel only shows its sentence and leaves the poll running.
void ExportDialog::cancel(vorn::Context<ExportDialog>& cx)
{
    if (!operation_) {
        return;
    }
    auto call = connection::run(cx, connection_, [project = project_id_, export_id = operation_->id](
                                                     api::Client const& client, std::string const& token) {
        return client.cancel_export(token, project, export_id);
    });
    problem_.reset();
    // A pending poll goes on until the cancel's answer replaces it.
    auto task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ExportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto cancelled = co_await std::move(call);
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            dialog.request_.reset();
            (void)dialog.take_answer(std::move(cancelled), cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while it was cancelled");
        }
    });
    // Downloads use the same slot, so the kind is stored beside the task to tell which of the two
    // requests is running.
    request_ = std::pair(Request::Cancel, std::move(task));
    cx.notify();
}

// Goes back to having no export. `following_` is dropped with the record so that a late poll does
// not bring it back. The format, scope, ticks and page list are kept, so the form is as the writer
// left it.
void ExportDialog::reset(vorn::Context<ExportDialog>& cx)
{
    operation_.reset();
    resuming_ = false;
    following_.reset();
    problem_.reset();
    cx.notify();
}

}  // namespace workspace::transfers::export_
