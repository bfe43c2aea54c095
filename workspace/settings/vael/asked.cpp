// The notes the writer asked Vael to keep: listed, corrected and forgotten through the service,
// each change naming the revision it was made from.

#include <algorithm>

#include "util/log.h"
#include "connection/on_main.h"
#include "workspace/settings/vael/vael.h"

namespace workspace::settings::vael {

namespace {

using api::vael::memory::Memory;

constexpr std::string_view vael_kept_note = "a kept note";
constexpr std::string_view note_forget_conflict = "This note changed elsewhere, so Vael kept it. Review it, then try again.";

// Only the service's own 409 says the note changed since it was read.
bool note_stale(connection::RequestError const& error)
{
    // A failure need not carry an API error, nor an API error a rejection. Either null pointer
    // makes the answer false, so such a failure is reported with its own message and starts no
    // reread.
    auto const* api = error.api_error();
    auto const* rejection = api ? api->rejection() : nullptr;
    return rejection && rejection->status == 409;
}

}  // namespace

// Starts the request and keeps its task in asked_read_; the result reaches the pane through
// asked_listed. forget_asked and note_saved also call this after a 409, so that the list catches
// up with the revision the service holds.
void VaelSettings::read_asked(vorn::Context<VaelSettings>& cx)
{
    auto read = connection::run(cx, connection_, [](api::Client const& client, std::string const& token) { return client.vael_memories(token); });
    asked_read_ = cx.spawn([read = std::move(read)](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        // The task holds the pane weakly, so the pane can go away during the request. The update
        // then fails, the outcome is dropped and only the log records it.
        if (!self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.asked_listed(std::move(outcome), cx); })) {
            util::log::debug(target, "the settings closed while Vael's notes loaded");
        }
    });
}

// Replaces the whole list with what the service returned. A failed read empties it and marks it
// Failed, so rows from an earlier read don't stay on show with revisions that may be out of date.
void VaelSettings::asked_listed(connection::RequestResult<std::vector<Memory>> outcome, vorn::Context<VaelSettings>& cx)
{
    asked_read_.reset();
    if (outcome) {
        asked_ = {Listed<Memory>::State::Loaded, std::move(*outcome)};
    } else {
        failed("the notes kept for Vael", outcome.error(), cx);
        asked_ = {Listed<Memory>::State::Failed, {}};
    }
    // A note edited while it left the list has no row left to hold its editor, and every row's
    // actions wait for the edit to end: it ends here.
    if (note_edit_ && asked_.loaded() && std::ranges::find(asked_.list, note_edit_->memory.id, &Memory::id) == asked_.list.end()) {
        // Only a loaded list can prove that the note is gone. A failed read leaves the list empty
        // too, so without the loaded() test it would throw away the text the writer is still
        // editing.
        note_edit_.reset();
    }
    cx.notify();
}

// Sends the revision the caller read along with the id, and removes the row only once the service
// agrees. If the row shows revision 3 and the service answers 409 because it holds 4, the note
// stays and read_asked fetches the list again.
void VaelSettings::forget_asked(std::string id, std::uint64_t revision, vorn::Context<VaelSettings>& cx)
{
    // The slot is shared with forget_learned and clear_stories, so a press during any of them is
    // ignored, not queued.
    if (forgetting_) {
        return;
    }
    notice_.reset();
    memories_problem_.reset();
    auto forget = connection::run(cx, connection_, [id, revision](api::Client const& client, std::string const& token) {
        return client.forget_vael_memory(token, id, revision);
    });
    forgetting_ = cx.spawn([forget = std::move(forget), id](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(forget);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
            // The slot is freed before the outcome is looked at, so that each branch below leaves
            // the pane ready for another forget.
            pane.forgetting_.reset();
            if (outcome) {
                // A read that ended meanwhile may have replaced the list or marked it Failed. The
                // row is therefore looked up again by id, and an id no longer listed simply erases
                // nothing.
                if (pane.asked_.loaded()) {
                    std::erase_if(pane.asked_.list, [&](Memory const& note) { return note.id == id; });
                }
                pane.notice_ = "Vael forgot the note.";
            } else if (note_stale(outcome.error())) {
                pane.memories_problem_ = std::string(note_forget_conflict);
                // Pressing again with the old revision would be refused again; the reread gives
                // the row the current one.
                pane.read_asked(cx);
            } else {
                pane.failed(vael_kept_note, outcome.error(), cx);
                pane.memories_problem_ = outcome.error().message();
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(forgetting::target, "the settings closed while Vael forgot a note");
        }
    });
    cx.notify();
}

// Sends the edited text as a correction of the revision held in the edit. The call does nothing
// without an open edit, while a save is already running, or while note_conflict() holds.
void VaelSettings::save_note(vorn::Context<VaelSettings>& cx)
{
    if (!note_edit_ || note_edit_->saving || note_conflict()) {
        return;
    }
    note_edit::NoteEdit& edit = *note_edit_;
    // The text and id are copied out here because the request and its task run on after this call
    // returns and can't lean on the edit's own storage.
    std::string const content = note_edit::NoteEdit::content(edit.area, cx);
    std::string const id = edit.memory.id;
    auto save = connection::run(cx, connection_, [id, content, revision = edit.memory.revision,
                                                  project = edit.project.value_or("")](api::Client const& client, std::string const& token) {
        return client.correct_vael_memory(token, id, content, revision, project);
    });
    // The stored task doubles as the busy mark that the guard at the top tests, so a second save
    // can't start until note_saved clears it.
    edit.saving = cx.spawn([save = std::move(save), id](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(save);
        if (!self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.note_saved(id, std::move(outcome), cx); })) {
            util::log::debug(note_edit::target, "the settings closed while a note was saved");
        }
    });
    // Typing stops while the save runs, so the text on screen stays the text that was sent.
    // note_saved enables the area again on failure; on success the whole edit goes away.
    edit.area.update(cx, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) { area.set_disabled(true, c); });
    cx.notify();
}

void VaelSettings::note_saved(std::string const& id, connection::RequestResult<Memory> outcome, vorn::Context<VaelSettings>& cx)
{
    if (outcome) {
        if (asked_.loaded()) {
            auto found = std::ranges::find(asked_.list, id, &Memory::id);
            // The list may have been read again while the save ran, and an older answer must not
            // overwrite a newer row. With an answer at revision 5, a row at 4 is replaced and a
            // row at 6 is kept.
            if (found != asked_.list.end() && found->revision < outcome->revision) {
                *found = std::move(*outcome);
            }
        }
        note_edit_.reset();
        notice_ = "Note saved.";
        cx.notify();
        return;
    }
    note_edit::Problem problem;
    if (note_stale(outcome.error())) {
        problem = note_edit::Conflict{};
        // The edit stays open with its conflict while the list is read again. If the note turns
        // out to be gone from the service, asked_listed then ends the edit.
        read_asked(cx);
    } else {
        failed(vael_kept_note, outcome.error(), cx);
        problem = outcome.error().message();
    }
    if (note_edit_) {
        // Clearing the busy mark and enabling the area belong together: with only one of them
        // done, the writer could either not save again or not change the text.
        note_edit_->saving.reset();
        note_edit_->problem = std::move(problem);
        note_edit_->area.update(cx, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) { area.set_disabled(false, c); });
    }
    cx.notify();
}

}  // namespace workspace::settings::vael
