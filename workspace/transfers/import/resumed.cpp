/*
 * Keeps one service-side import current by chaining reads: read_resumed waits, asks for the
 * operation and hands the answer to follow_resumed, which stores it and, while the import is still
 * going, calls read_resumed again with the next delay. The chain stops at an ended status, at an
 * upload that waits to be started, or at a failed read. request_resumed sends a start or a cancel,
 * and a successful start enters the same chain through follow_resumed. All of it works on
 * `resumed_`, which also owns the waiting tasks, so clearing it drops them, and each method checks
 * that it is set first.
 */
#include "util/log.h"
#include "vorn/app/context.h"
#include "connection/on_main.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/words.h"

// An import the dialog was opened for: read, followed until it ends, started or removed.
namespace workspace::transfers::import_ {

namespace {

using api::document_transfers::operations::TransferStatus;

// Ready alone is not enough: a Ready operation in another stage counts as ended, and failure()
// gives it a sentence.
bool waits_to_start(TransferOperation const& operation)
{
    return operation.status == TransferStatus::Ready && operation.stage == "uploaded";
}

}  // namespace

// An ended status outranks a failed read's sentence. Ready in stage "uploaded" gives `message`,
// usually none; Ready in any other stage, Expired, Cancelled and Failed give ended_message. While
// the import runs or once it has succeeded, `message` is again the answer.
std::optional<util::SharedString> Resumed::failure() const
{
    if (!operation || waits_to_start(*operation)) {
        return message;
    }
    switch (operation->status) {
    case TransferStatus::Ready:
    case TransferStatus::Expired:
    case TransferStatus::Cancelled:
    case TransferStatus::Failed:
        return ended_message(*operation);
    default:
        return message;
    }
}

void ImportDialog::read_resumed(std::chrono::milliseconds wait, vorn::Context<ImportDialog>& cx)
{
    if (!resumed_) {
        return;
    }
    // Assigning here replaces a read that was still waiting, so one chain of reads runs at a time.
    // The id is copied because `resumed_` may be cleared during the wait.
    resumed_->following = cx.spawn([connection = connection_, id = resumed_->id, wait](vorn::WeakEntity<ImportDialog> self,
                                                                                     vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (wait.count() > 0) {
            co_await cx.background_executor().timer(wait);
        }
        auto call = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [id](api::Client const& client, std::string const& token) {
                return client.document_import(token, id);
            });
        });
        if (!call) {
            co_return;
        }
        auto read = co_await std::move(*call);
        auto alive = self.update(cx, [&](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) {
            if (read) {
                dialog.follow_resumed(std::move(*read), cx);
            } else {
                // The event goes out first, and `resumed_` is tested again after it before it is
                // written to.
                dialog.emit_session_end_if(read.error(), cx);
                if (dialog.resumed_) {
                    // No read follows a failed one; the writer chooses files again instead.
                    dialog.resumed_->following.reset();
                    dialog.resumed_->message = words::failure(read.error());
                }
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(resumed_target, "the import closed while it was read");
        }
    });
}

void ImportDialog::follow_resumed(TransferOperation operation, vorn::Context<ImportDialog>& cx)
{
    if (!resumed_) {
        return;
    }
    // A good answer clears the sentence of an earlier failed read, so failure() does not go on
    // reporting it.
    resumed_->message.reset();
    resumed_->following.reset();
    std::optional<std::chrono::milliseconds> wait;
    switch (operation.status) {
    case TransferStatus::Ready:
    case TransferStatus::Expired:
    case TransferStatus::Cancelled:
    case TransferStatus::Failed:
        break;
    case TransferStatus::Succeeded:
        if (operation.import_result) {
            cx.emit(ImportEvent{ImportEvent::Imported{*operation.import_result}});
        }
        break;
    default:
        // The delay is worked out before `operation` is moved into `resumed_` below.
        wait = api::document_transfers::operations::following_delay(operation, std::chrono::system_clock::now());
        break;
    }
    resumed_->operation = std::move(operation);
    if (wait) {
        read_resumed(*wait, cx);
    }
    cx.notify();
}

void ImportDialog::request_resumed(bool cancel, vorn::Context<ImportDialog>& cx)
{
    // One request at a time: a second press, start or cancel, does nothing until the first is
    // answered.
    if (!resumed_ || resumed_->request) {
        return;
    }
    auto call = connection::run(cx, connection_, [cancel, id = resumed_->id](api::Client const& client, std::string const& token) {
        return cancel ? client.cancel_import(token, id) : client.start_import(token, id);
    });
    notice_.reset();
    auto task = cx.spawn([call = std::move(call), cancel](vorn::WeakEntity<ImportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(call);
        auto alive = self.update(cx, [&](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) {
            if (dialog.resumed_) {
                dialog.resumed_->request.reset();
            }
            if (!answer) {
                dialog.emit_session_end_if(answer.error(), cx);
                // The stored operation stays as it was, and with `request` cleared the writer can
                // ask again.
                dialog.notice_ = words::failure(answer.error());
            } else if (cancel) {
                // Once the cancel has succeeded there is nothing left to follow, so the dialog
                // goes back to its own files.
                dialog.resumed_.reset();
            } else {
                dialog.follow_resumed(std::move(*answer), cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(resumed_target, "the import closed while it was asked of the service");
        }
    });
    resumed_->request = std::pair(cancel, std::move(task));
    cx.notify();
}

void ImportDialog::drop_resumed(vorn::Context<ImportDialog>& cx)
{
    resumed_.reset();
    cx.notify();
}

}  // namespace workspace::transfers::import_
