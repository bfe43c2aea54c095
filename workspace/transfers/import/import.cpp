// The import dialog.

#include "workspace/transfers/import/import.h"

#include <algorithm>
#include <array>
#include <system_error>

#include <fmt/format.h>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/platform/platform.h"
#include "connection/on_main.h"
#include "workspace/transfers/import/scratch.h"
#include "workspace/transfers/import/upload.h"
#include "workspace/transfers/words.h"

namespace workspace::transfers::import_ {

namespace {

using util::SharedString;

// Entries must be lower case and keep their dot, because `importable` compares them with a lowered
// name. The count must match the list: a spare element would be an empty string, which every name
// ends with, and then any file would pass.
constexpr std::array<std::string_view, 5> extensions{".docx", ".pdf", ".md", ".markdown", ".txt"};

// The last component of `path` as text, or none when it is no plain name (a root, "." or "..").
std::optional<std::string> plain_name(std::filesystem::path const& path)
{
    // A path that ends in a separator, such as "drafts/", has an empty last component and so gives
    // none.
    auto const name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return util::utf8::lossy(name.native());
}

// Takes the name by value because it lowers its own copy; the caller's spelling is what the list
// shows. Only A to Z are changed, without regard to the locale, and other bytes stay as they are.
// "Draft.DOCX" becomes "draft.docx" and passes through ".docx", while "draft.doc" matches nothing.
bool importable(std::string name)
{
    std::ranges::transform(name, name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::ranges::any_of(extensions, [&](std::string_view extension) { return name.ends_with(extension); });
}

}  // namespace

// The stages in which work on a file is still running. Uploaded and Failed are at rest and do not
// count. A new stage that stands for running work must be added here, or files could be added in
// the middle of it.
bool busy(Stage const& stage)
{
    return std::holds_alternative<stage::Preparing>(stage) || std::holds_alternative<stage::Uploading>(stage) ||
           std::holds_alternative<stage::Removing>(stage);
}

ImportDialog::ImportDialog(ImportDestination destination, connection::Connection connection, Limits limits,
                           std::optional<std::string> resumed_id, vorn::Context<ImportDialog>& cx)
    : destination_(std::move(destination)), connection_(std::move(connection)), focus_handle_(cx.focus_handle()), limits_(limits)
{
    // Only the id is known at this point, so the other fields of `Resumed` start empty. Nothing is
    // requested here.
    if (resumed_id) {
        resumed_ = Resumed{std::move(*resumed_id), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    }
}

bool ImportDialog::busy() const
{
    // The namespace is spelled out because the member `busy` hides the free function of the same
    // name.
    return std::ranges::any_of(files_, [](ImportFile const& f) { return import_::busy(f.stage); });
}

// Looks the file up by id and gives null when it is gone. The pointer goes into `files_`, so it is
// good only until that vector grows or shrinks; keep the id across anything that waits, as the
// tasks below do.
ImportFile* ImportDialog::file(std::uint64_t id)
{
    auto found = std::ranges::find(files_, id, &ImportFile::id);
    return found == files_.end() ? nullptr : &*found;
}

// Checks each path on its own: one that fails sets the notice and is skipped, and the rest still
// go in. There is a single notice, so a later refusal replaces an earlier one.
void ImportDialog::add_files(std::vector<std::filesystem::path> paths, vorn::Context<ImportDialog>& cx)
{
    if (paths.empty() || busy() || import_task_) {
        return;
    }
    // This must come before the subtraction below, which is unsigned and would wrap around if more
    // files than the limit were held.
    if (files_.size() >= limits_.max_files) {
        notice_ = SharedString(fmt::format("You can import up to {} files at a time.", limits_.max_files));
        cx.notify();
        return;
    }
    // With a limit of 5, 3 files held and 4 paths given, the room is 2, so the last two paths are
    // dropped before any of them is checked.
    std::uint64_t const room = limits_.max_files - files_.size();
    if (room < paths.size()) {
        notice_ = SharedString(fmt::format("Only the first {} files were added. You can import up to {} at a time.", room,
                                           limits_.max_files));
        paths.resize(room);
    } else {
        notice_.reset();
    }
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> accepted;
    for (auto& path : paths) {
        auto name = plain_name(path);
        if (!name || !importable(*name)) {
            notice_ = SharedString::from_static("Choose a DOCX, PDF, Markdown, or plain-text manuscript.");
            continue;
        }
        std::error_code error;
        auto const size = std::filesystem::file_size(path, error);
        // The error has to be tested before the size: on failure `file_size` returns the largest
        // value of its type, which would otherwise be reported as a file that is too large.
        if (error) {
            util::log::warn(upload_target, "a file to import could not be read: {}", error.message());
            notice_ = SharedString::from_static("The selected document is invalid or damaged.");
            continue;
        }
        if (size == 0) {
            notice_ = SharedString::from_static("The selected file is empty.");
            continue;
        }
        // The limit itself is allowed: a file of exactly `max_file_bytes` goes in.
        if (size > limits_.max_file_bytes) {
            notice_ = too_large(limits_.max_file_bytes);
            continue;
        }
        std::uint64_t const id = next_file_id_++;
        // The file is listed as Preparing before its upload starts, so `busy()` holds from here on
        // and a further call is turned away at the top instead of replacing `add_task_`.
        files_.push_back(ImportFile{stage::Preparing{}, SharedString(*name), id});
        accepted.emplace_back(id, std::move(path));
    }
    if (!accepted.empty()) {
        // The task owns copies of what it needs and names files by id, since the dialog may close
        // or `files_` may change while an upload waits.
        add_task_ = cx.spawn([accepted = std::move(accepted), connection = connection_, destination = destination_,
                              limit = limits_.max_file_bytes](vorn::WeakEntity<ImportDialog> self,
                                                              vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            // One after another, in the order they were accepted.
            for (auto& [id, path] : accepted) {
                co_await upload::upload(self, connection, destination, id, std::move(path), limit, cx);
            }
            auto alive = self.update(cx, [](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) {
                dialog.add_task_.reset();
                cx.notify();
            });
            if (!alive) {
                util::log::debug(target, "the import closed while files uploaded");
            }
        });
    }
    cx.notify();
}

void ImportDialog::choose_files(vorn::Context<ImportDialog>& cx)
{
    if (busy() || import_task_) {
        return;
    }
    // Not filtered by type: the checks of `add_files` tell the writer what was wrong.
    auto panel = cx->platform().prompt_for_paths(vorn::OpenPanelOptions{std::nullopt, true, false, true});
    cx.spawn([panel = std::move(panel)](vorn::WeakEntity<ImportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(panel);
        std::vector<std::filesystem::path> paths;
        // The answer has three layers: whether one came, whether the chooser failed, and whether
        // paths were chosen. Only a failure is logged. In the other cases without paths the list
        // stays empty, and `add_files` returns at once.
        if (answer && !*answer) {
            util::log::warn(target, "the file chooser failed: {}", answer->error().chain_text());
        } else if (answer && **answer) {
            paths = std::move(***answer);
        }
        // `add_files` repeats the busy check, which matters because the dialog's state may have
        // changed while the panel was open.
        auto alive = self.update(cx, [&](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) { dialog.add_files(std::move(paths), cx); });
        if (!alive) {
            util::log::debug(target, "the import closed while files were chosen");
        }
    }).detach();
}

// A failed file is simply taken off the list. An uploaded one is first cancelled on the service
// and leaves the list only when that succeeds. In any other stage the call does nothing, so a
// second click during a removal sends no second request.
void ImportDialog::remove(std::uint64_t id, vorn::Context<ImportDialog>& cx)
{
    ImportFile* found = file(id);
    if (found == nullptr) {
        return;
    }
    if (std::holds_alternative<stage::Failed>(found->stage)) {
        std::erase_if(files_, [id](ImportFile const& f) { return f.id == id; });
        cx.notify();
        return;
    }
    auto const* uploaded = std::get_if<stage::Uploaded>(&found->stage);
    if (uploaded == nullptr) {
        return;
    }
    // Copied before the stage changes: `uploaded` points into the stage that `set_stage` replaces,
    // so it must not be used after the next line. The copy also lets a failed removal put the file
    // back as Uploaded.
    TransferOperation kept = uploaded->operation;
    set_stage(id, stage::Removing{}, cx);
    auto call = connection::run(cx, connection_, [operation_id = kept.id](api::Client const& client, std::string const& token) {
        return client.cancel_import(token, operation_id);
    });
    auto task = cx.spawn([call = std::move(call), kept = std::move(kept), id](vorn::WeakEntity<ImportDialog> self,
                                                                             vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(call);
        auto alive = self.update(cx, [&](ImportDialog& dialog, vorn::Context<ImportDialog>& cx) {
            std::erase_if(dialog.removals_, [id](auto const& removal) { return removal.first == id; });
            if (answer) {
                std::erase_if(dialog.files_, [id](ImportFile const& f) { return f.id == id; });
            } else {
                dialog.notice_ = words::failure(answer.error());
                dialog.set_stage(id, stage::Uploaded{std::move(kept), false}, cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the import closed while a file was removed");
        }
    });
    // Removals are kept by file id, so several files can be removed at the same time. Each task
    // drops its own entry when its answer arrives.
    removals_.emplace_back(id, std::move(task));
    cx.notify();
}

void ImportDialog::set_stage(std::uint64_t id, Stage stage, vorn::Context<ImportDialog>& cx)
{
    // An id that is no longer listed is ignored, so a late answer for a removed file does no harm.
    if (ImportFile* found = file(id)) {
        found->stage = std::move(stage);
    }
    cx.notify();
}

void ImportDialog::emit_session_end_if(connection::RequestError const& error, vorn::Context<ImportDialog>& cx)
{
    if (error.session_ended()) {
        cx.emit(ImportEvent{ImportEvent::SessionEnded{}});
    }
}

// All or nothing: the first path that `inside_scratch` refuses returns its error, and no file is
// added. Success means only that the paths passed this check, since `add_files` reports its own
// refusals through the dialog's notice.
util::Result<void> add_scratch_files(ImportDialog& dialog, std::filesystem::path const& scratch_folder,
                                     std::vector<std::filesystem::path> const& paths, vorn::Context<ImportDialog>& cx)
{
    std::vector<std::filesystem::path> checked;
    for (auto const& path : paths) {
        auto real = inside_scratch(scratch_folder, path);
        if (!real) {
            return std::unexpected(std::move(real.error()));
        }
        // The resolved path goes on, so a link swapped in after the check is never read.
        checked.push_back(std::move(*real));
    }
    dialog.add_files(std::move(checked), cx);
    return {};
}

}  // namespace workspace::transfers::import_
