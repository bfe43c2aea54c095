/*
 * Carries edits of the open page to safety. An edit restarts a timer, the timer calls begin_save,
 * and that picks one way by the draft's state: the live room, waiting for the room, an ordinary
 * request, or simply answering whoever waits. An ordinary request ends in save_finished, which
 * lets the autosave state decide whether to save again, report or stop. The draft holds what these
 * steps share: the autosave status, the waiting report, the announce flag and the running tasks.
 * Methods look the draft up again after a wait, since it may be gone.
 */
#include "util/log.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"
#include "workspace/writing_view/writing_view.h"

// Keeping and saving the open page: one second after the last edit the whole page is kept on
// this computer and sent to the service with the revision it rests on.
namespace workspace::writing_view {

namespace {

using draft::SaveReport;

// The pause after the last edit before a save begins; each further edit starts it anew, so steady
// typing postpones the save.
constexpr auto debounce_wait = std::chrono::seconds(1);
constexpr auto flash_time = std::chrono::milliseconds(1200);

constexpr std::string_view not_saved = "The page could not be saved.";
constexpr std::string_view not_open = "The page is not open.";
// Given to a second caller of save_reporting, because a draft has room for one waiting report.
constexpr std::string_view another_save = "Another change is being saved. Retry in a moment.";

// Answers a waiting caller at most once: the report is consumed and then cleared, which frees the
// place for the next one. Does nothing when nobody waits, so callers need not check.
void answer(std::optional<draft::Reported>& report, SaveReport outcome)
{
    if (report) {
        std::move(*report).answer(std::move(outcome));
        report.reset();
    }
}

// The flag says whether the service recorded a proposal with this save, not whether the save
// worked; callers pass false wherever no request was made.
SaveReport saved_report(bool recorded) { return SaveReport{SaveReport::Saved{recorded}}; }
SaveReport failed_report(std::string_view message) { return SaveReport{SaveReport::NotSaved{util::SharedString(message)}}; }

// Each step down may be missing: the error may not come from the API, or may be no rejection.
// Either gives false, so a lost connection never counts as a refusal.
bool refused_with(connection::RequestError const& error, std::string_view code)
{
    auto const* api_error = error.api_error();
    auto const* rejection = api_error != nullptr ? api_error->rejection() : nullptr;
    return rejection != nullptr && rejection->code == code;
}

// Whether the save failed because the service could not be reached at all.
bool unreachable(connection::RequestError const& error)
{
    using Kind = api::HttpError::Kind;
    // A failed connection can surface in two places: under the API error when the request itself
    // failed, or as an authentication error when the token could not be fetched. Both are looked
    // at.
    auto const* transport = error.api_error() ? error.api_error()->transport_error() : nullptr;
    if (transport != nullptr) {
        // Other transport kinds give false, and the failure then keeps its own message.
        return transport->kind == Kind::Connect || transport->kind == Kind::Request || transport->kind == Kind::Body;
    }
    return error.auth_error() != nullptr && error.auth_error()->kind() == auth::AuthError::Kind::Transport;
}

// The log line and status a save's result gives. A refusal is known by its code alone. While the
// service cannot be reached and the edits are kept here, the failure says so.
autosave::SaveResult classify(connection::RequestResult<api::pages::SavedContent> const& saved, bool kept)
{
    if (saved) {
        return autosave::Succeeded{saved->revision, saved->proposal_recorded};
    }
    auto const& error = saved.error();
    util::SharedString message(error.message());
    // The two refusals by code are tested before the general failure because they stop autosave,
    // whereas a plain failure leaves it in the failed state. Saving over a changed page again with
    // the same revision would be refused again.
    if (refused_with(error, "page_changed")) {
        util::log::warn(draft::target, "the page changed on the server; autosave stopped");
        return autosave::StoppedWith{std::move(message)};
    }
    if (refused_with(error, "page_live")) {
        util::log::warn(draft::target, "the page is live but its room did not open here; autosave stopped");
        return autosave::StoppedWith{std::move(message)};
    }
    util::log::warn(draft::target, "saving the page failed: {}", error);
    // Both conditions are needed. A failed connection with the edits kept gives the offline text;
    // the same failure when the local keep failed too gives the error's own message, so the writer
    // is not told the edits are here.
    if (kept && unreachable(error)) {
        return autosave::FailedWith{util::SharedString(autosave::offline)};
    }
    return autosave::FailedWith{std::move(message)};
}

}  // namespace

// The entry point for each change of the document. The room, if joined, gets the change first; the
// autosave state then says whether a timer and a redraw are needed, and Changed is emitted in
// either case.
void WritingView::edited(vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    if (open == nullptr) {
        return;
    }
    if (open->live) {
        write_to_room(*open, cx);
    }
    auto const effect = open->autosave.edit();
    if (effect.debounce) {
        debounce(*open, cx);
    }
    if (effect.notify) {
        cx.notify();
    }
    cx.emit(WritingEvent{events::Changed{}});
}

void WritingView::debounce(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    // Storing the new task replaces the one from the previous edit, so the wait counts from the
    // last edit. Edits at 0 s and 0.6 s lead to one save at about 1.6 s.
    open.debounce = cx.spawn([](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(debounce_wait);
        // The update fails when the view is gone; the task holds it only weakly, so a pending
        // timer does not keep a closed page alive.
        if (!self.update(cx, [](WritingView& view, vorn::Context<WritingView>& cx) { view.begin_save(cx); })) {
            util::log::debug(draft::target, "the page closed before its edits were saved");
        }
    });
}

// Picks how the page is saved now. The order of the tests matters: a live page must never reach
// start_save, and a page whose room is still opening is held back before the due check could send
// it.
void WritingView::begin_save(vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    if (open == nullptr) {
        return;
    }
    if (open->autosave.live) {
        live_save(*open, cx);
        return;
    }
    // A room was asked for but is not there yet. Within the joining time the save is put off;
    // after that the page is saved the ordinary way, so a room that never opens does not hold
    // edits back for good.
    if (open->live && !open->live->current) {
        auto const now = cx.background_executor().now();
        if (now < open->opened_at + live::joining_time || now < open->opened_at) {
            joining_save(*open, cx);
            return;
        }
    }
    if (open->autosave.due()) {
        start_save(*open, cx);
        return;
    }
    if (!std::holds_alternative<autosave::Saving>(open->autosave.status)) {
        settle(*open, cx);
    }
    // While a save is under way, whoever waits is answered when it ends.
}

// The room saves the page: the edits are only kept on this computer, and whoever waits is answered
// at once. A proof never travels through the room, so no proposal is ever recorded this way.
void WritingView::live_save(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    open.debounce.reset();
    // Takes the flag and clears it, so that one request to save is announced once. When there are
    // edits left to keep, it is handed on to keep_live_edits instead of being emitted here.
    bool const announce = std::exchange(open.announce, false);
    answer(open.report, saved_report(false));
    if (std::holds_alternative<autosave::Saved>(open.autosave.status)) {
        if (announce) {
            cx.emit(WritingEvent{events::Saved{}});
        }
        return;
    }
    keep_live_edits(open, true, announce, {}, cx);
}

// The room has not opened yet: the edits are kept on this computer until the room had its time,
// then saved whole. Until then nothing is saved, so whoever waits waits for that save.
void WritingView::joining_save(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    open.debounce.reset();
    // Nothing to wait for when the page is already saved, so the waiting caller is answered at
    // once and not after the joining time.
    if (std::holds_alternative<autosave::Saved>(open.autosave.status)) {
        settle(open, cx);
        return;
    }
    // What is left of the joining time. If it were 10 s and the page opened 4 s ago, the wait is 6
    // s. The clock is read again after begin_save read it, so the result can fall just below zero
    // and is clamped. The report and the announce flag stay on the draft for the later save.
    auto const wait = open.opened_at + live::joining_time - cx.background_executor().now();
    keep_live_edits(open, false, false, std::max(wait, runtime::Duration::zero()), cx);
}

// Answers whoever waits on a page that is saved or whose autosave stopped.
void WritingView::settle(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    // The report and the announcement are separate: one answers a caller of save_reporting, the
    // other an event asked for by save_now. Either, both or neither may be waiting.
    bool const announce = std::exchange(open.announce, false);
    bool const stopped = std::holds_alternative<autosave::Stopped>(open.autosave.status);
    answer(open.report, stopped ? failed_report(not_saved) : saved_report(false));
    if (announce) {
        cx.emit(stopped ? WritingEvent{events::SaveFailed{}} : WritingEvent{events::Saved{}});
    }
}

// Sends the whole document and keeps it locally at the same time. The state is marked as saving
// before anything is spawned, so a begin_save that arrives meanwhile neither starts a second
// request nor settles early.
void WritingView::start_save(draft::Draft& open, vorn::Context<WritingView>& cx)
{
    open.autosave.start_saving();
    open.debounce.reset();
    // The report moves from the draft into this save. That leaves the draft's place free, so a
    // caller arriving during the request can wait for the next outcome and is not given this
    // one's.
    auto report = std::exchange(open.report, std::nullopt);
    // The snapshot is sent, and later compared with the editor's document to learn whether edits
    // arrived during the request.
    auto snapshot = cx.read_entity(open.editor).document();
    auto const expected = open.autosave.base_revision;
    // Copied out before the report is moved into the task, because the request needs the proof
    // while the report is only answered at the end.
    auto proof = report ? report->proof : std::nullopt;
    // The task captures its own copies of the page's ids, the connection and the backup, so it
    // reads nothing from the view until the final update.
    open.saving = cx.spawn([snapshot = std::move(snapshot), report = std::move(report), proof = std::move(proof), expected,
                            backup = backup_, connection = connection_, page = page_.id, project = page_.project_id](
                               vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto const& background = cx.background_executor();
        auto serialising = local::in_background(background, [snapshot] { return draft::payload(snapshot); });
        // Serialising a long page happens off the main thread; the text is then shared by the
        // local keep and the request.
        auto text = co_await std::move(serialising);
        // The local keep runs beside the request; the outcome waits for both, the request first.
        auto kept = local::in_background(background, [backup, text, expected] { return backup.keep(text, expected); });
        // Must come after the local keep was started: that one copied the text, and this one moves
        // it away.
        auto request = cx.update([&](vorn::App& app) {
            return connection::run(app, connection, [page, project, text = std::move(text), expected, proof](
                                                        api::Client const& client, std::string const& token) {
                return client.save_page_content(token, page, project, text, expected, proof);
            });
        });
        if (!request) {
            util::log::debug(draft::target, "the page closed while it saved");
            co_return;
        }
        auto saved = co_await std::move(*request);
        auto keep = co_await std::move(kept);
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            view.save_finished(std::move(saved), std::move(keep), std::move(report), std::move(snapshot), cx);
        });
        if (!alive) {
            util::log::debug(draft::target, "the page closed while it saved");
        }
    });
    cx.notify();
}

// Applies one finished save in a fixed order: the local copy, the caller that came with this save,
// the session, then the autosave state and what follows from it. Does nothing when the draft is
// gone.
void WritingView::save_finished(connection::RequestResult<api::pages::SavedContent> saved,
                                local::LocalResult<storage::drafts::DraftWrite> kept, std::optional<draft::Reported> report,
                                document::Document snapshot, vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    if (open == nullptr) {
        return;
    }
    open->saving.reset();

    // A failed keep is only logged, since the request's own result decides the rest. With a good
    // keep, a failed request remembers the write so the local copy stays, and a successful one
    // retires it because the service now has the text.
    if (!kept) {
        util::log::warn(draft::target, "the edits could not be kept on this computer: {}", kept.error());
    } else if (!saved) {
        open->kept_write = *kept;
    } else {
        retire_draft(*kept, cx);
    }

    // This is the report that travelled with the save. A report waiting on the draft came later
    // and is answered further down, according to the follow-up.
    if (report) {
        // A page that went live meanwhile is the room's to save: its edits are there.
        answer(report, saved                    ? saved_report(saved->proposal_recorded)
                       : open->autosave.live ? saved_report(false)
                                             : failed_report(saved.error().message()));
    }

    auto const result = classify(saved, kept.has_value());
    if (!saved && saved.error().session_ended()) {
        cx.emit(WritingEvent{events::SessionEnded{}});
    }
    // False when the writer typed during the request. A successful save then covers only the older
    // text, and the autosave state needs to know that to ask for another.
    bool const snapshot_current = cx.read_entity(open->editor).document() == snapshot;
    switch (open->autosave.settle(result, snapshot_current)) {
    case autosave::FollowUp::SaveAgain:
        // If someone asked for the save explicitly, the remaining edits go out at once; otherwise
        // they wait for the usual pause.
        if (open->announce) {
            begin_save(cx);
        } else {
            debounce(*open, cx);
        }
        break;
    case autosave::FollowUp::Failed:
        // Also answers a caller that arrived during the request, so it does not wait for a retry
        // that may never come.
        answer(open->report, failed_report(not_saved));
        open->announce = false;
        cx.emit(WritingEvent{events::SaveFailed{}});
        break;
    case autosave::FollowUp::Saved:
        if (std::exchange(open->announce, false)) {
            cx.emit(WritingEvent{events::Saved{}});
        }
        answer(open->report, saved_report(false));
        flash_saved(cx);
        break;
    case autosave::FollowUp::Nothing:
        // An explicit request still waiting is passed through begin_save, which answers it by the
        // current state. The return skips the redraw at the end.
        if (open->announce) {
            begin_save(cx);
        }
        return;
    }
    cx.notify();
}

// Saves without the pause and has the outcome announced by an event. If a save is already running,
// begin_save does nothing and the flag waits on the draft until save_finished finds it.
void WritingView::save_now(vorn::Context<WritingView>& cx)
{
    auto* open = draft_mut();
    if (open == nullptr) {
        return;
    }
    open->announce = true;
    open->debounce.reset();
    begin_save(cx);
}

// Saves and gives the caller the outcome through the receiver. Three cases are answered before
// returning: no open page, another caller already waiting, and a saved page without a proof. A
// saved page with a proof goes on to begin_save.
runtime::OneshotReceiver<SaveReport> WritingView::save_reporting(std::optional<api::pages::ProposalProof> proof,
                                                                 vorn::Context<WritingView>& cx)
{
    auto [sender, receiver] = runtime::oneshot<SaveReport>();
    auto* open = draft_mut();
    if (open == nullptr) {
        sender.send(failed_report(not_open));
    } else if (open->report) {
        sender.send(failed_report(another_save));
    } else if (std::holds_alternative<autosave::Saved>(open->autosave.status) && !proof) {
        sender.send(saved_report(false));
    } else {
        open->report = draft::Reported{std::move(proof), std::move(sender)};
        // Deferred so that the save does not begin inside the caller's own update; the report is
        // already in place when it does.
        cx.defer([](WritingView& view, vorn::Context<WritingView>& cx) { view.begin_save(cx); });
    }
    // The receiver is a structured binding, which a return statement does not move by itself, so
    // the move is written out.
    return std::move(receiver);
}

// Holds a task in flash_ for 1.2 s and redraws at both ends. A second save within that time
// replaces the task, so the flash lasts its full time from the later save.
void WritingView::flash_saved(vorn::Context<WritingView>& cx)
{
    flash_ = cx.spawn([](vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(flash_time);
        auto alive = self.update(cx, [](WritingView& view, vorn::Context<WritingView>& cx) {
            view.flash_.reset();
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the page closed while it showed Saved");
        }
    });
    cx.notify();
}

// Keeps the current text on this computer without contacting the service, and returns a task the
// caller can wait for. A saved or missing page gives a task that is already finished. A failed
// keep is logged and the task still completes, so the caller learns nothing of it.
vorn::Task<void> WritingView::keep_draft(vorn::Context<WritingView>& cx)
{
    auto const* open = draft();
    if (open == nullptr || std::holds_alternative<autosave::Saved>(open->autosave.status)) {
        return vorn::Task<void>::ready();
    }
    return local::in_background(cx.background_executor(), [backup = backup_, document = cx.read_entity(open->editor).document(),
                                                           revision = open->autosave.base_revision] {
        if (auto kept = backup.keep(draft::payload(document), revision); !kept) {
            util::log::error(draft::target, "the edits could not be kept on this computer: {}", kept.error());
        }
    });
}

void WritingView::retire_draft(storage::drafts::DraftWrite write, vorn::Context<WritingView>& cx)
{
    // Removes the local draft only while it is still this write: a later keep stays.
    cx.background_executor()
        .spawn([backup = backup_, write]() -> vorn::Task<void> {
            if (auto retired = backup.confirm(write); !retired) {
                util::log::warn(draft::target, "a saved draft could not be removed: {}", retired.error());
            }
            co_return;
        })
        .detach();
}

// Removes the kept draft whatever write it came from, unlike retire_draft, which names one write.
// The task is detached, so nobody waits for the removal.
void WritingView::discard_kept_draft(vorn::Context<WritingView>& cx)
{
    local::in_background(cx.background_executor(), [backup = backup_] {
        if (auto removed = backup.discard(); !removed) {
            util::log::error(target, "the discarded draft could not be removed: {}", removed.error());
        }
    }).detach();
}

// Replaces the open page by an empty one that counts as an edit, so it is saved like any other
// change. Before the page has opened there is nothing to replace, and the wish is only noted.
void WritingView::reset_to_blank(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* old = draft_mut();
    if (old == nullptr) {
        reset_pending_ = true;
        return;
    }
    // The empty page rests on the same revision as the old text, so its save is checked against
    // what the service had when that text was last in step.
    auto const revision = old->autosave.base_revision;
    auto fresh = open_draft(document::Document::empty(), revision, window, cx);
    // The room stays joined: the empty page is written into it.
    fresh->live = std::move(old->live);
    // A page saved by its room must stay so after the reset. The status is set to edited so that
    // live_save does not take the fresh draft for a saved one and skip keeping it.
    if (old->autosave.live) {
        fresh->autosave.live = true;
        fresh->autosave.status = autosave::Edited{};
    }
    // This destroys the old draft, so everything needed from it has to be taken before; the
    // pointer to it must not be used afterwards.
    content_ = Editing{std::move(fresh)};
    focus_editor(window, cx);
    // Comes last because edited works on the draft now in place: it writes the empty page into the
    // room, if there is one, and starts the pause before the save.
    edited(cx);
}

}  // namespace workspace::writing_view
