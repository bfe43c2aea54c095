// The recovery screen's actions.

#include <fmt/format.h>

#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "workspace/downloads/save.h"
#include "workspace/local/background.h"
#include "workspace/writing_view/recovery_file.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {

namespace {

// The writer must not leave before the versions are safe somewhere, so both texts say so.
constexpr std::string_view kept_download_failed =
    "Download failed. Keep Orlith open and retry the download before leaving.";
// Used when the screen holds an `Unloaded` page, so there are no two versions to speak of.
constexpr std::string_view unloaded_download_failed =
    "The recovery file could not be saved. Keep Orlith open and retry the download before leaving.";
// True to its wording because `recover_as_page` discards the draft only after the service has
// created the page.
constexpr std::string_view not_recovered =
    "Recovery could not be completed. Your local draft has been retained. Retry or download both versions.";
constexpr std::string_view not_cleared =
    "The local draft could not be cleared. It may have changed or storage is unavailable. Download both versions and retry.";

constexpr char const* screen_target = "workspace::writing_view::recovery_screen";

// What recovering as a page came to.
struct Made {
    api::pages::CreatedPage created;
    // The draft the page was made from could not be removed from this computer.
    std::optional<local::LocalError> unforgotten;
};
using RecoveryOutcome = std::expected<Made, connection::RequestError>;

}  // namespace

std::string_view recovery_screen::source_id(Source source)
{
    switch (source) {
    case Source::LocalDraft:
        return "view-local-draft";
    case Source::SavedVersion:
        return "view-saved-version";
    case Source::StoredContent:
        return "view-stored-content";
    }
    return {};
}

// The pointer is good only while `content_` holds a `Recovery`. Code that resumes after a
// `co_await` has to ask again instead of keeping an earlier pointer.
recovery_screen::RecoveryScreen* WritingView::recovery_screen()
{
    auto* recovery = std::get_if<Recovery>(&content_);
    return recovery != nullptr ? recovery->screen.get() : nullptr;
}

// Focus moves to the view only if it already lies within it, so an action here does not pull focus
// away from another part of the window.
void WritingView::refocus(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (auto* input = window.input(); input != nullptr && input->within_focused(focus_.id(), cx)) {
        input->focus(focus_, cx);
    }
}

// The task is stored in `pending`, which this action, `recover_as_page` and `use_saved_version`
// all test first. While one of them is running, pressing any of the three does nothing. Toggling a
// source and downloading stay available.
void WritingView::retry_loading(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* screen = recovery_screen();
    if (screen == nullptr || screen->pending) {
        return;
    }
    auto load = loading::load_content(connection_, backup_, page_.id, std::nullopt, cx);
    screen->problem.reset();
    refocus(window, cx);
    screen->pending = recovery_screen::Retrying{std::move(load)};
    cx.notify();
}

// Needs a draft that parsed, so it acts on a `Conflict` only; a kept draft that is not a document
// is passed over. The work has two steps, creating the page and then discarding the draft, and a
// retry can begin at the second.
void WritingView::recover_as_page(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* screen = recovery_screen();
    auto* versions = screen != nullptr ? std::get_if<recovery_screen::KeptVersions>(&screen->retained) : nullptr;
    auto* conflict = versions != nullptr ? std::get_if<recovery_screen::Conflict>(&versions->kept) : nullptr;
    if (conflict == nullptr || screen->pending) {
        return;
    }
    // The page already exists when only forgetting its draft failed: the retry forgets again.
    std::optional<vorn::Task<connection::RequestResult<api::pages::CreatedPage>>> request;
    // The request stays empty when an earlier attempt already made the page. The task copies
    // `recovered` at the same moment, so it awaits the request only when there is one.
    if (!screen->recovered) {
        // A page titled "Notes" is recovered as "Notes (recovered draft)". The values are captured
        // here because the request outlives this call, and the screen may be gone by then.
        request = connection::run(cx, connection_, [project = page_.project_id,
                                                    title = fmt::format("{} (recovered draft)", shown_title_.view()),
                                                    content = conflict->draft, source = page_.id,
                                                    revision = conflict->kept.base_revision](
                                                       api::Client const& client, std::string const& token) {
            return client.recover_draft(token, project, title, content, source, revision);
        });
    }
    auto task = cx.spawn([request = std::move(request), recovered = screen->recovered, backup = backup_](
                             vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // A starting value only: both branches below replace it before it is read.
        RecoveryOutcome outcome = std::unexpected(connection::RequestError::stopped());
        if (recovered) {
            outcome = Made{std::move(*recovered), std::nullopt};
        } else {
            auto created = co_await std::move(*request);
            if (created) {
                outcome = Made{std::move(*created), std::nullopt};
            } else {
                outcome = std::unexpected(std::move(created.error()));
            }
        }
        // The order matters: discarding waits until the page exists, so a failed request leaves
        // the draft where it was.
        if (outcome) {
            auto forgetting = local::in_background(cx.background_executor(), [backup] { return backup.discard(); });
            // A failed discard does not turn the outcome into a failure. It is recorded beside the
            // created page, so the page is still opened.
            if (auto forgot = co_await std::move(forgetting); !forgot) {
                outcome->unforgotten = std::move(forgot.error());
            }
        }
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            // Looked up afresh, as the view may have left the recovery screen during the awaits.
            auto* screen = view.recovery_screen();
            if (screen == nullptr) {
                return;
            }
            // Cleared on success and on failure alike; otherwise the screen's other actions would
            // stay blocked.
            screen->pending.reset();
            if (!outcome) {
                util::log::warn(screen_target, "the kept draft could not be recovered as a page: {}", outcome.error());
                // An ended session is announced to the view's listeners in addition to the problem
                // shown on the screen.
                if (outcome.error().session_ended()) {
                    cx.emit(WritingEvent{events::SessionEnded{}});
                }
                screen->problem = util::SharedString(not_recovered);
            } else {
                if (outcome->unforgotten) {
                    // The page exists on the service whatever became of the draft: it is opened,
                    // and remembered so that pressing the button again does not make a second one.
                    util::log::warn(screen_target, "the kept draft could not be recovered as a page: the recovered draft could not be forgotten: {}",
                                    *outcome->unforgotten);
                    // A copy, which has to be taken before the event below moves `created` away.
                    screen->recovered = outcome->created;
                } else {
                    // The draft is gone, so there is nothing left to retry and the remembered page
                    // is dropped.
                    screen->recovered.reset();
                }
                cx.emit(WritingEvent{events::Created{std::move(outcome->created)}});
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(screen_target, "the page closed while its draft was recovered");
        }
    });
    screen->problem.reset();
    refocus(window, cx);
    screen->pending = recovery_screen::Recovering{std::move(task)};
    cx.notify();
}

// Runs in two halves joined by a one-shot channel. The task is started first and waits on the
// receiver, while the sender travels with the confirmation event; the answer then wakes the task,
// which discards the draft and opens the saved version.
void WritingView::use_saved_version(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* screen = recovery_screen();
    // Unlike `recover_as_page`, this accepts an unreadable draft too, since only the saved version
    // has to be a document.
    if (screen == nullptr || screen->pending || !std::holds_alternative<recovery_screen::KeptVersions>(screen->retained)) {
        return;
    }
    auto [sender, receiver] = runtime::oneshot<bool>();
    auto task = cx.spawn([receiver = std::move(receiver), backup = backup_](vorn::WeakEntity<WritingView> self,
                                                                             vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(receiver);
        // A channel that closes without an answer counts as a refusal, just like an explicit no,
        // so the draft is removed only on a clear yes.
        bool const confirmed = answer && *answer;
        // Has three states: empty when the writer declined, an error when the discard failed, and
        // a value when the draft was removed. Declining therefore ends with the screen as it was
        // and no problem shown.
        std::optional<local::LocalResult<void>> removed;
        if (confirmed) {
            auto removing = local::in_background(cx.background_executor(), [backup] { return backup.discard(); });
            removed = co_await std::move(removing);
        }
        auto alive = self.update_in(cx, [&](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
            auto* screen = view.recovery_screen();
            if (screen == nullptr) {
                return;
            }
            screen->pending.reset();
            if (removed && *removed) {
                auto& versions = std::get<recovery_screen::KeptVersions>(screen->retained);
                // Copies made before the call: the screen that holds them goes with the call.
                auto current = versions.saved;
                // The saved version serves as both the content and its base, so the page opens
                // with no difference between the two.
                auto base = versions.saved;
                auto const revision = versions.revision;
                view.open_over(std::move(current), std::move(base), revision, window, cx);
                return;
            }
            if (removed) {
                util::log::warn(screen_target, "the kept draft could not be discarded: {}", removed->error());
                screen->problem = util::SharedString(not_cleared);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(screen_target, "the page closed while its draft was discarded");
        }
    });
    screen->problem.reset();
    refocus(window, cx);
    // Stored before the question goes out, so the action already counts as pending while the
    // writer is deciding.
    screen->pending = recovery_screen::Discarding{std::move(task)};
    cx.emit(WritingEvent{events::Confirm{
        confirmation::Question{"Discard this local draft?",
                               "This removes the local draft and opens the saved version. Download both versions first if you want to keep the local writing.",
                               "Discard local draft", "Keep both versions", true},
        std::make_shared<runtime::OneshotSender<bool>>(std::move(sender))}});
    cx.notify();
}

// Each source has at most one entry in `sources`: a second toggle erases it instead of adding
// another. New entries go to the end, so the list follows the order in which they were opened.
void WritingView::toggle_source(recovery_screen::Source source, vorn::Context<WritingView>& cx)
{
    using recovery_screen::Source;
    auto* screen = recovery_screen();
    if (screen == nullptr) {
        return;
    }
    auto& sources = screen->sources;
    if (auto open = std::ranges::find(sources, source, &std::pair<Source, util::SharedString>::first); open != sources.end()) {
        sources.erase(open);
        cx.notify();
        return;
    }
    // Stays empty when the screen has no such source, for example `StoredContent` beside two kept
    // versions, or `LocalDraft` on an unloaded page without a draft. Nothing is added then.
    std::optional<std::string> text;
    if (auto const* versions = std::get_if<recovery_screen::KeptVersions>(&screen->retained)) {
        if (source == Source::LocalDraft) {
            if (auto const* conflict = std::get_if<recovery_screen::Conflict>(&versions->kept)) {
                // The parsed draft is written out again as indented JSON, so its layout can differ
                // from the stored text.
                text = conflict->draft.to_pretty_json();
            } else {
                // A draft that is not a document is shown exactly as it was kept.
                text = std::get<recovery_screen::Unreadable>(versions->kept).kept.content;
            }
        } else if (source == Source::SavedVersion) {
            text = versions->saved.to_pretty_json();
        }
    } else {
        auto const& unloaded = std::get<recovery_screen::Unloaded>(screen->retained);
        if (source == Source::LocalDraft && unloaded.kept) {
            text = unloaded.kept->content;
        } else if (source == Source::StoredContent) {
            // The content could not be parsed into a document, so the original text is shown as it
            // is.
            text = unloaded.original;
        }
    }
    if (text) {
        sources.emplace_back(source, util::SharedString(std::move(*text)));
    }
    cx.notify();
}

// Does not look at `pending`, so the versions can be downloaded even while another action is
// waiting. Its task lives in `saving`, apart from the one that blocks the other buttons.
void WritingView::download_recovery(vorn::Context<WritingView>& cx)
{
    auto* recovery = std::get_if<Recovery>(&content_);
    if (recovery == nullptr) {
        return;
    }
    auto& screen = *recovery->screen;
    // The bytes are built from what the screen holds now, before any waiting, so later changes to
    // the screen do not reach the file.
    auto const file = recovery_file::RecoveryFile::of(page_.id, screen.retained);
    auto saving = downloads::save(recovery_file::file_name(page_.id), file.to_bytes(), cx);
    // Chosen at the start and carried into the task, so the message fits the versions this
    // download was made from.
    util::SharedString failed(std::holds_alternative<recovery_screen::KeptVersions>(screen.retained) ? kept_download_failed
                                                                                                    : unloaded_download_failed);
    screen.problem.reset();
    screen.saving = cx.spawn([saving = std::move(saving), failed](vorn::WeakEntity<WritingView> self,
                                                                 vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto saved = co_await std::move(saving);
        if (!saved) {
            util::log::warn(target, "the recovery file could not be saved: {}", saved.error().display());
        }
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            auto* recovery = std::get_if<Recovery>(&view.content_);
            if (recovery == nullptr) {
                return;
            }
            auto& screen = *recovery->screen;
            // An error sets the problem and a path sets the notice. A result with neither, where
            // no file was written, leaves both as they were.
            if (!saved) {
                screen.problem = failed;
            } else if (*saved) {
                screen.notice = util::SharedString(fmt::format("Recovery file saved to {}.", (*saved)->string()));
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the page closed while its recovery file was saved");
        }
    });
    cx.notify();
}

}  // namespace workspace::writing_view
