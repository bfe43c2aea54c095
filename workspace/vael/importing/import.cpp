// Driving the import dialog for the companion's imports.

#include "workspace/vael/importing/import.h"

#include <system_error>

#include <fmt/format.h>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/local/background.h"
#include "workspace/transfers/import/scratch.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/commands/opening.h"
#include "workspace/workspace.h"

namespace workspace::vael::importing {

namespace {

using Dialog = workspace::transfers::import_::ImportDialog;
using api::vael::run::Outcome;

constexpr std::string_view closed_sentence = "Import was closed before the file was imported.";
constexpr std::string_view unfinished_sentence = "The import didn't finish while Vael waited. The import window keeps it.";

// One code for every step that fails; only the message tells the steps apart.
Refusal import_failed(std::string_view message) { return actions::refused(message, "import_failed"); }

// The two states nothing follows by itself. `Staged` is not among them, since the import still has
// to be started from there.
bool ended(Progress const& progress)
{
    return std::holds_alternative<Progress::Failed>(progress.value) || std::holds_alternative<Progress::Imported>(progress.value);
}

// Where a look at the dialog leaves the wait.
struct Looked {
    Progress progress;
    // True only when the workspace's dialog is the very entity being followed; a different import
    // dialog opened in its place counts as closed.
    bool shown = false;
    // Filled exactly when `shown` is false, which is what lets `follow` dereference it without a
    // test of its own.
    std::optional<Refusal> closed;
};

}  // namespace

// Polls: one look sets the baseline, then the dialog is looked at every 200 ms until it has
// changed, ended, closed or run out of time.
vorn::Task<std::expected<Progress, Refusal>> follow(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx,
                                                   Followed followed, std::chrono::milliseconds limit)
{
    auto const& clock = cx.app().background_executor();
    // Measured on the same executor's clock as the timer below, so the waits and the deadline
    // agree.
    auto const deadline = clock.now() + limit;
    // Each look enters the workspace's window afresh, because either may go away between two
    // waits. The refusal is built inside as well, where the window and context it needs are at
    // hand.
    auto look_now = [&]() {
        return actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            auto const* shown = w.import_dialog();
            Looked looked{c.read_entity(followed.dialog).progress(), shown != nullptr && *shown == followed.dialog, std::nullopt};
            if (!looked.shown) {
                looked.closed = w.refusal(closed_sentence, Outcome::cancelled, std::nullopt, window, c);
            }
            return looked;
        });
    };
    // Only the progress of this look is used. A dialog that is already closed is noticed by the
    // first look in the loop.
    auto first = look_now();
    if (!first) {
        co_return std::unexpected(deletion::closed(first.error()));
    }
    auto const before = std::move(first->progress);
    while (true) {
        co_await clock.timer(look);
        auto now = look_now();
        if (!now) {
            co_return std::unexpected(deletion::closed(now.error()));
        }
        // Holds back a finished import that was on show before this one began. Without it `ended`
        // would be true at the first look and the old result would be taken for the new one.
        bool const earlier = followed.earlier && now->progress == *followed.earlier &&
                             std::holds_alternative<Progress::Imported>(now->progress.value);
        // The dialog closes itself once its pages are made, so a finished import is answered even
        // when the dialog is gone.
        if (!earlier && (now->progress != before || ended(now->progress))) {
            // Other changes count only while the dialog is shown. A closed dialog that now reads
            // `Failed`, for example, falls through to the cancelled refusal below.
            if (now->shown || std::holds_alternative<Progress::Imported>(now->progress.value)) {
                co_return std::move(now->progress);
            }
        }
        if (!now->shown) {
            co_return std::unexpected(std::move(*now->closed));
        }
        // Checked after the look, so a change seen in the last round still counts. With a limit of
        // 500 ms the looks fall at about 200, 400 and 600 ms, and the third one is still judged
        // before the wait is given up.
        if (clock.now() >= deadline) {
            co_return std::unexpected(actions::refused(unfinished_sentence, "import_unfinished"));
        }
    }
}

// Runs in four steps: open the dialog and add the file, wait for `Staged`, press Import, wait for
// `Imported`. Every step can end the import with its own refusal; the scratch folder is left for
// the caller to remove.
vorn::Task<std::expected<std::pair<std::string, ImportResult>, Refusal>> import(vorn::WeakEntity<Workspace> self,
                                                                                 vorn::AsyncWindowContext cx,
                                                                                 std::optional<std::string> project_id,
                                                                                 std::filesystem::path folder, Made made)
{
    auto const caption = fmt::format("Bringing in {} from your computer", made.label);
    auto opened = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c)
                                                      -> std::expected<Followed, Refusal> {
        w.open_import(project_id, std::nullopt, window, c);
        auto const* dialog = w.import_dialog();
        if (dialog == nullptr) {
            return std::unexpected(import_failed("The import window didn't open."));
        }
        // Read before the file is added, so that a result left over from a previous import is
        // recorded as the earlier one.
        Followed followed{*dialog, c.read_entity(*dialog).progress()};
        auto added = dialog->update(c, [&](Dialog& d, vorn::Context<Dialog>& dc) {
            return workspace::transfers::import_::add_scratch_files(d, folder, {made.path}, dc);
        });
        if (!added) {
            // The system's message goes to the log only; the refusal carries a plain sentence.
            util::log::warn(target, "the file made for an import was not handed to the import window: {}", added.error().message());
            return std::unexpected(import_failed("The file to import couldn't be handed to the import window."));
        }
        w.point_vael("import.window", caption, c);
        return followed;
    });
    // Two layers to unwrap: the outer one fails when the workspace or window is gone, the inner
    // one when the dialog did not open or take the file.
    if (!opened) {
        co_return std::unexpected(deletion::closed(opened.error()));
    }
    if (!*opened) {
        co_return std::unexpected(std::move(opened->error()));
    }
    auto const followed = std::move(**opened);

    // Doubles as the loop's condition: any progress other than `Failed` or `Staged` goes round
    // again with a fresh limit. A change after 170 s therefore starts a new 180 s, and the whole
    // upload may take longer than that.
    std::string import_id;
    while (import_id.empty()) {
        // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto following = follow(self, cx, followed, upload_limit);
        auto next = co_await std::move(following);
        if (!next) {
            co_return std::unexpected(std::move(next.error()));
        }
        if (auto const* failed = std::get_if<Progress::Failed>(&next->value)) {
            co_return std::unexpected(import_failed(failed->message.str()));
        }
        if (auto const* staged = std::get_if<Progress::Staged>(&next->value)) {
            import_id = staged->operation_id;
        }
    }

    // The update only prepares the press; the task is awaited outside it. None means that there is
    // no opener or no control to press, and the import then goes on without the gesture.
    auto pressing = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c)
                                                        -> std::optional<vorn::Task<std::expected<void, Refusal>>> {
        auto opener = w.opener("import.start", std::nullopt, window, c);
        if (!opener) {
            return std::nullopt;
        }
        auto companion = opening::press_control(*opener, w, window, c);
        if (!companion) {
            return std::nullopt;
        }
        return opening::press(std::move(companion), std::move(*opener), window, c);
    });
    if (!pressing) {
        co_return std::unexpected(deletion::closed(pressing.error()));
    }
    if (*pressing) {
        // A refused press ends the import here, before the dialog is told to import.
        auto pressed = co_await std::move(**pressing);
        if (!pressed) {
            co_return std::unexpected(std::move(pressed.error()));
        }
    }

    // Starts the import and reads the progress in the same update, so no other change can slip in
    // between the two.
    auto started = actions::in_workspace(self, cx, [&](Workspace&, vorn::Window&, vorn::Context<Workspace>& c) {
        followed.dialog.update(c, [](Dialog& d, vorn::Context<Dialog>& dc) { d.import(dc); });
        return c.read_entity(followed.dialog).progress();
    });
    if (!started) {
        co_return std::unexpected(deletion::closed(started.error()));
    }
    // Still `Staged` means the dialog did not take up the import; waiting on it could only run
    // into the limit.
    if (std::holds_alternative<Progress::Staged>(started->value)) {
        co_return std::unexpected(import_failed("Import didn't start."));
    }

    while (true) {
        // No earlier result is passed: from here on a finished import is this one's. One that
        // finishes before the baseline look is still caught, because `follow` accepts an ended
        // state even when it has not changed.
        auto following = follow(self, cx, Followed{followed.dialog, std::nullopt}, pages_limit);
        auto next = co_await std::move(following);
        if (!next) {
            co_return std::unexpected(std::move(next.error()));
        }
        if (auto const* failed = std::get_if<Progress::Failed>(&next->value)) {
            co_return std::unexpected(import_failed(failed->message.str()));
        }
        if (auto* imported = std::get_if<Progress::Imported>(&next->value)) {
            co_return std::pair(std::move(import_id), std::move(imported->result));
        }
    }
}

std::string pages(std::optional<api::document_transfers::operations::ImportedPage> const& first, std::size_t count)
{
    // A count without a first page also reads as no new pages, since there is nothing to name.
    if (count == 0 || !first) {
        return "no new pages";
    }
    // A title is quoted and an untitled page goes by its number: two pages, the first untitled
    // with number 7, give "2 pages, starting with page 7".
    auto const named = first->title.empty() ? fmt::format("page {}", first->page_number) : fmt::format("\u201C{}\u201D", first->title);
    if (count == 1) {
        return fmt::format("1 page, {}", named);
    }
    return fmt::format("{} pages, starting with {}", count, named);
}

void remove_scratch(vorn::AsyncWindowContext const& cx, std::filesystem::path folder)
{
    // The folder is moved into the task because the caller's copy may be gone when it runs.
    // Detached, so nothing waits for the removal.
    local::in_background(cx.app().background_executor(), [folder = std::move(folder)]() {
        std::error_code error;
        // The overload with an error code reports a failure there instead of throwing one inside
        // the background task.
        std::filesystem::remove_all(folder, error);
        if (error && error != std::errc::no_such_file_or_directory) {
            util::log::warn(target, "a file made for an import could not be removed: {}", error.message());
        }
    }).detach();
}

}  // namespace workspace::vael::importing
