// Uploading and importing one accepted file.

#include "workspace/transfers/import/upload.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "util/log.h"
#include "vorn/app/context.h"
#include "connection/on_main.h"
#include "workspace/transfers/following.h"
#include "workspace/transfers/words.h"

namespace workspace::transfers::import_::upload {

namespace {

using api::document_transfers::operations::TransferStatus;
using api::document_transfers::operations::UploadFile;
using util::SharedString;

// Kept apart because the writer reads a different sentence for each: TooLarge names the limit,
// Unreadable calls the document invalid or damaged.
enum class ReadFailure : std::uint8_t { Unreadable, TooLarge };

// At most `limit` bytes: the file may have grown since its size was checked, and a file is never
// read whole only to be refused.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, ReadFailure> read_bounded(std::filesystem::path const& path, std::uint64_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::unexpected(ReadFailure::Unreadable);
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, 64 * 1024> chunk{};
    // The last read usually comes up short and sets the stream's fail and end bits, which ends the
    // loop; its bytes are still counted by gcount and appended first.
    while (file) {
        file.read(chunk.data(), chunk.size());
        auto const got = static_cast<std::size_t>(file.gcount());
        // Checked before the chunk is appended, so `bytes` never grows past `limit`. With
        // 20,971,520 bytes allowed, a file of exactly that size fills 320 chunks and passes; one
        // byte more arrives in the 321st read and is refused.
        if (bytes.size() + got > limit) {
            return std::unexpected(ReadFailure::TooLarge);
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    // Reaching the end sets the fail bit but not the bad bit, so this catches a real read error
    // and not the normal finish. Without it a half-read file would be uploaded as if whole.
    if (file.bad()) {
        return std::unexpected(ReadFailure::Unreadable);
    }
    return bytes;
}

// Takes the dialog weakly, like the tasks that call it: if it has closed in the meantime, the
// message is dropped with a debug line.
void set_failed(vorn::WeakEntity<ImportDialog> const& dialog, std::uint64_t id, SharedString message, vorn::AsyncApp& cx)
{
    auto alive = dialog.update(cx, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) { d.set_stage(id, stage::Failed{std::move(message)}, c); });
    if (!alive) {
        util::log::debug(upload_target, "the import closed while a file was read");
    }
}

}  // namespace

SharedString too_large(std::uint64_t max_file_bytes)
{
    return SharedString(fmt::format("The selected file is larger than {}.", words::bytes(max_file_bytes)));
}

// Takes one file from Preparing to Uploaded or Failed in three steps: the bytes are read on the
// background executor, the request is started inside a dialog update, and its answer is applied in
// a second update. The dialog may close between any two steps, so each update's result is checked
// before going on.
vorn::Task<void> upload(vorn::WeakEntity<ImportDialog> dialog, connection::Connection connection, ImportDestination destination,
                        std::uint64_t id, std::filesystem::path path, std::uint64_t max_file_bytes, vorn::AsyncApp cx)
{
    // Reading up to the size limit would hold up the interface, so it runs in the background. The
    // closure owns its copies of the path and the limit and touches no dialog state.
    auto preparing = cx.background_executor().spawn(
        [path, max_file_bytes]() -> vorn::Task<std::expected<UploadFile, ReadFailure>> {
            auto bytes = read_bounded(path, max_file_bytes);
            if (!bytes) {
                co_return std::unexpected(bytes.error());
            }
            co_return api::document_transfers::operations::upload_file(path, std::move(*bytes));
        });
    auto prepared = co_await std::move(preparing);
    if (!prepared) {
        set_failed(dialog, id,
                   prepared.error() == ReadFailure::TooLarge ? too_large(max_file_bytes)
                                                             : SharedString::from_static("The selected document is invalid or damaged."),
                   cx);
        co_return;
    }
    // Filled inside the update, where the context to start the request is at hand, and awaited
    // after it, so the dialog is not held while the service answers. It is set whenever the update
    // ran, which the check on `alive` makes sure of before it is read.
    std::optional<vorn::Task<connection::RequestResult<TransferOperation>>> call;
    auto alive = dialog.update(cx, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.set_stage(id, stage::Uploading{}, c);
        call = connection::run(c, connection, [destination = std::move(destination), file = std::move(*prepared)](
                                                  api::Client const& client, std::string const& token) {
            return client.create_import(token, destination, file);
        });
    });
    if (!alive) {
        co_return;
    }
    auto answer = co_await std::move(*call);
    alive = dialog.update(cx, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        if (!answer) {
            // An ended session is told to the dialog's listeners, and the file still becomes
            // Failed below, so it does not stay in Uploading.
            if (answer.error().session_ended()) {
                c.emit(ImportEvent{ImportEvent::SessionEnded{}});
            }
            // An answer that arrives without error can still be unusable: unless the status is
            // Ready and the stage "uploaded", there is nothing import() could start, and the file
            // fails with a general sentence.
            d.set_stage(id, stage::Failed{words::failure(answer.error())}, c);
        } else if (answer->status == TransferStatus::Ready && answer->stage == "uploaded") {
            d.uploaded(id, std::move(*answer), c);
        } else {
            util::log::warn(upload_target, "an upload did not reach the uploaded state: {}",
                            api::document_transfers::operations::debug_name(answer->status));
            d.set_stage(id, stage::Failed{SharedString::from_static("The document operation could not be completed. Please try again.")}, c);
        }
    });
    if (!alive) {
        util::log::debug(upload_target, "the import closed while a file uploaded");
    }
}

// Starts one uploaded file and reads its operation again until it ends or a request fails, then
// leaves the outcome to settle_import. `operation` is kept untouched until then, because
// settle_import needs it to put the file back to Uploaded when a request failed.
vorn::Task<void> import_one(vorn::WeakEntity<ImportDialog> dialog, connection::Connection connection, TransferOperation operation,
                            std::uint64_t id, vorn::AsyncApp cx)
{
    std::optional<vorn::Task<connection::RequestResult<TransferOperation>>> call;
    auto alive = dialog.update(cx, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.set_stage(id, stage::Importing{}, c);
        call = connection::run(c, connection, [operation_id = operation.id](api::Client const& client, std::string const& token) {
            return client.start_import(token, operation_id);
        });
    });
    if (!alive) {
        co_return;
    }
    auto answer = co_await std::move(*call);
    // A failed start or read leaves the loop too, so `answer` may hold an error afterwards. An
    // operation that has ended by the first answer is settled without any wait.
    while (answer && !following_ends(answer->status)) {
        // The service's advice, held between one and five seconds.
        auto const wait = std::clamp<std::uint64_t>(answer->poll_after_ms, 1000, 5000);
        // Advice of 200 ms becomes 1000, 3000 stays, and 9000 becomes 5000, so the service is
        // neither flooded nor left unasked for long.
        co_await cx.background_executor().timer(std::chrono::milliseconds(wait));
        auto read = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [operation_id = answer->id](api::Client const& client, std::string const& token) {
                return client.document_import(token, operation_id);
            });
        });
        if (!read) {
            co_return;
        }
        answer = co_await std::move(*read);
    }
    alive = dialog.update(cx, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.settle_import(id, std::move(operation), std::move(answer), c);
    });
    if (!alive) {
        util::log::debug(target, "the import closed while a file was imported");
    }
}

}  // namespace workspace::transfers::import_::upload

namespace workspace::transfers::import_ {

// Picks the sentence in a fixed order. Ready in a stage other than "uploaded" comes first, even if
// the operation carries an error; then the service's own error message; and the general sentence
// when there is none.
util::SharedString ended_message(TransferOperation const& operation)
{
    if (operation.status == api::document_transfers::operations::TransferStatus::Ready && operation.stage != "uploaded") {
        return util::SharedString::from_static(
            "This import was prepared by an older version. Choose the file again to import it automatically.");
    }
    if (!operation.error) {
        return util::SharedString::from_static("The document could not be imported. Please try again.");
    }
    return util::SharedString(operation.error->message);
}

// A failed request and a failed import end differently. The first says nothing final about the
// document, so `started` goes back in and can be started again; the second makes the file Failed.
// Both leave their sentence in `notice_`. Succeeded without an import result counts as failed,
// since there would be no pages to open.
void ImportDialog::settle_import(std::uint64_t id, TransferOperation started,
                                 connection::RequestResult<TransferOperation> answer, vorn::Context<ImportDialog>& cx)
{
    using api::document_transfers::operations::TransferStatus;
    if (!answer) {
        emit_session_end_if(answer.error(), cx);
        // Back to uploaded, so that Import can be pressed again.
        notice_ = words::failure(answer.error());
        // Not ticked: the check mark belongs to a fresh upload, and no timer is started here that
        // would take it away.
        set_stage(id, stage::Uploaded{std::move(started), false}, cx);
    } else if (answer->status == TransferStatus::Succeeded && answer->import_result) {
        set_stage(id, stage::Imported{std::move(*answer->import_result)}, cx);
    } else {
        auto message = ended_message(*answer);
        notice_ = message;
        set_stage(id, stage::Failed{std::move(message)}, cx);
    }
}

void ImportDialog::uploaded(std::uint64_t id, TransferOperation operation, vorn::Context<ImportDialog>& cx)
{
    set_stage(id, stage::Uploaded{std::move(operation), true}, cx);
    tasks_.push_back(cx.spawn([id](vorn::WeakEntity<ImportDialog> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(tick_time);
        auto alive = self.update(cx, [id](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) {
            // The file may have been removed or moved on to Importing during the wait, so it is
            // looked up by id again and its stage checked before anything is written.
            if (ImportFile* file = dialog.file(id)) {
                if (auto* uploaded = std::get_if<stage::Uploaded>(&file->stage)) {
                    uploaded->ticked = false;
                    cx.notify();
                }
            }
        });
        if (!alive) {
            util::log::debug(target, "the import closed while a file was ticked");
        }
    }));
}

// Every file must be Uploaded or Imported, with at least one Uploaded. One imported and one
// uploaded file are ready; an uploaded file beside a failed or still uploading one is not, nor is
// an empty list or a list of imported files alone.
bool ImportDialog::ready_to_import() const
{
    bool any_uploaded = false;
    for (auto const& f : files_) {
        if (std::holds_alternative<stage::Uploaded>(f.stage)) {
            any_uploaded = true;
        } else if (!std::holds_alternative<stage::Imported>(f.stage)) {
            return false;
        }
    }
    return any_uploaded && !import_task_;
}

void ImportDialog::import(vorn::Context<ImportDialog>& cx)
{
    if (!ready_to_import()) {
        return;
    }
    notice_.reset();
    // A copy taken before the task starts, because import_one changes the stages these operations
    // are read from. Files already imported in an earlier run are left out and not started twice.
    std::vector<std::pair<TransferOperation, std::uint64_t>> list;
    for (auto const& f : files_) {
        if (auto const* uploaded = std::get_if<stage::Uploaded>(&f.stage)) {
            list.emplace_back(uploaded->operation, f.id);
        }
    }
    import_task_ = cx.spawn([list = std::move(list), connection = connection_](vorn::WeakEntity<ImportDialog> self,
                                                                               vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // One after another, in list order. A file that fails does not stop those after it, as
        // import_one settles its own file and returns.
        for (auto& [operation, id] : list) {
            co_await upload::import_one(self, connection, std::move(operation), id, cx);
        }
        auto alive = self.update(cx, [](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) { dialog.finish(cx); });
        if (!alive) {
            util::log::debug(target, "the import closed while it ran");
        }
    });
    cx.notify();
}

void ImportDialog::finish(vorn::Context<ImportDialog>& cx)
{
    // Cleared whatever the outcome, since ready_to_import refuses while it is set and the writer
    // may need to try the remaining files again.
    import_task_.reset();
    // Looks at every file in the dialog, not just this run's, so a retry that completes the last
    // one reports them all. If one is not imported, no event goes out and the dialog stays open
    // with its notice.
    bool const all = !files_.empty() && std::ranges::all_of(files_, [](ImportFile const& f) {
        return std::holds_alternative<stage::Imported>(f.stage);
    });
    if (all) {
        ImportResult result = std::get<stage::Imported>(files_.front().stage).result;
        // Into one project every file's pages, in the order they were added; each new project
        // is its own, so the first file's project opens with its pages.
        if (std::holds_alternative<api::document_transfers::operations::ExistingProject>(destination_)) {
            // The first file's pages are cleared because the loop adds them again in their turn:
            // files with pages 1, 2 and page 3 give 1, 2, 3.
            result.pages.clear();
            for (auto const& f : files_) {
                auto const& pages = std::get<stage::Imported>(f.stage).result.pages;
                result.pages.insert(result.pages.end(), pages.begin(), pages.end());
            }
        }
        cx.emit(ImportEvent{ImportEvent::Imported{std::move(result)}});
    }
    cx.notify();
}

// Reads the last file alone, so a failure further up the list shows here just when `notice_`
// carries it. Preparing, Uploading and Removing all fall through to Waiting.
Progress ImportDialog::progress() const
{
    if (files_.empty()) {
        return notice_ ? Progress{Progress::Failed{*notice_}} : Progress{Progress::Waiting{}};
    }
    Stage const& last = files_.back().stage;
    if (auto const* uploaded = std::get_if<stage::Uploaded>(&last)) {
        // During a run the last file may still be Uploaded because its turn has not come, and that
        // already counts as importing. With no run going, a notice outranks Staged, so a start
        // that failed on its request is reported as Failed though the file is back to Uploaded.
        if (import_task_) {
            return {Progress::Importing{}};
        }
        return notice_ ? Progress{Progress::Failed{*notice_}} : Progress{Progress::Staged{uploaded->operation.id}};
    }
    if (std::holds_alternative<stage::Importing>(last)) {
        return {Progress::Importing{}};
    }
    if (auto const* imported = std::get_if<stage::Imported>(&last)) {
        return {Progress::Imported{imported->result}};
    }
    if (auto const* failed = std::get_if<stage::Failed>(&last)) {
        return {Progress::Failed{failed->message}};
    }
    return {Progress::Waiting{}};
}

}  // namespace workspace::transfers::import_
