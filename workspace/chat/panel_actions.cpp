// What the writer does with an answer: copy it, have it read aloud, rate it, insert one of its
// passages into the page; and a page selection dropped on the chat.

#include <chrono>

#include "assist/ratings/ratings.h"
#include "document/text.h"
#include "editor/selection_drag.h"
#include "util/log.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/chat/turn/transcript.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::chat {

// Carries out the writer's actions on chat answers by reaching from the panel into the clipboard,
// the app-wide reader, the open page's editor, the shared ratings and the composer. Actions that
// name an answer take its index in the transcript and do nothing when it is past the end, so a
// click that outlives a shortened transcript is harmless. Copying and reading aloud each start a
// task that waits and then clears the state shown meanwhile. Inserting a passage replaces the
// editor's selection and then emits an event holding both the old and the new text.
void ChatPanel::copy_answer(std::size_t index, vorn::Context<ChatPanel>& cx)
{
    if (index >= transcript_->messages().size()) {
        return;
    }
    cx->platform().write_to_clipboard(
        vorn::ClipboardItem{{vorn::ClipboardString{answer_actions::copy_text(transcript_->messages()[index].text), std::nullopt}}});
    // The mark lasts two seconds. The task is stored together with it below, so a second copy
    // replaces the first one's timer and the new mark gets its full time.
    auto reset = cx.spawn([](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(std::chrono::seconds(2));
        bool const alive = self.update(cx, [](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   panel.answer_actions_->copied.reset();
                                   cx.notify();
                               }).has_value();
        // The weak handle yields no value once the panel is gone, in which case there is no mark
        // left to clear.
        if (!alive) {
            util::log::debug(answer_actions::log_target, "the chat closed while an answer showed it was copied");
        }
    });
    answer_actions_->copied = answer_actions::Copied{index, std::move(reset)};
    cx.notify();
}

// The answer being read is app-wide state, so one chat's click also ends or replaces what another
// started. Pressing the button of the answer now being read only stops it; any other answer takes
// over the speaker.
void ChatPanel::toggle_read_aloud(std::size_t index, vorn::Context<ChatPanel>& cx)
{
    using read_aloud::ReadAloud;
    if (index >= transcript_->messages().size()) {
        return;
    }
    read_aloud::Answer answer{transcript_->messages()[index].text, cx.entity_id(), index};
    ReadAloud::prepare(cx);
    ReadAloud& global = cx->global_mut<ReadAloud>();
    if (global.reading(answer)) {
        global.speaker->stop();
        global.playing.reset();
        return;
    }
    auto texts = read_aloud::speakable(answer.text);
    // An answer with nothing speakable leaves the current reading untouched, because this returns
    // before the speaker is given anything.
    if (texts.empty()) {
        return;
    }
    speech::Reading reading = global.speaker->read(std::move(texts));
    // Captures copies, since `answer` is moved into the global state below while the task still
    // needs it for its comparison. The weak panel handle goes unused: the end of a reading
    // concerns the global state, not this panel.
    auto waiter = cx.spawn([reading, answer](vorn::WeakEntity<ChatPanel>, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await reading.ended();
        (void)cx.update([&](vorn::App& app) {
            ReadAloud& global = app.global_mut<ReadAloud>();
            // Another answer may have taken over by the time this one ends, so the state is
            // cleared only if it still names this answer.
            if (global.reading(answer)) {
                global.playing.reset();
            }
        });
    });
    cx->global_mut<ReadAloud>().playing = read_aloud::Playing{std::move(answer), std::move(waiter)};
}

void ChatPanel::insert_passage(std::string const& passage, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    auto view = links_->page().writing_view.upgrade();
    if (!view) {
        return;
    }
    auto const* draft = cx.read_entity(*view).draft();
    if (draft == nullptr) {
        return;
    }
    auto editor = draft->editor;
    auto const& selection = cx.read_entity(editor).selection();
    // A selection made backwards has its head before its anchor: anchor 40 and head 12 give the
    // range 12 to 40. With a bare caret both ends are equal and the passage is inserted without
    // replacing anything.
    document::Position const from = std::min(selection.anchor, selection.head);
    document::Position const to = std::max(selection.anchor, selection.head);
    // Read before the edit, because the replaced text is gone from the document afterwards and the
    // event needs it.
    auto replaced = document::text::text_between(cx.read_entity(editor).document(), from, to, "\n\n", "");
    if (!replaced) {
        return;
    }
    bool const done = editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
        return e.replace_range(from, to, passage, window, ecx);
    });
    // A refused edit emits no event, so listeners hear only of passages that reached the page.
    if (!done) {
        return;
    }
    cx.emit(ChatPanelEvent{events::Applied{{links_->project_id(), cx.read_entity(*view).page().id, passage, std::move(*replaced), std::nullopt,
                                            assist::host::AppliedKind::ChatSuggestion}}});
}

void ChatPanel::read_rating(std::string const& result_id, vorn::Context<ChatPanel>& cx)
{
    (void)links_->ratings().update(cx, [&](assist::ratings::ResultRatings& r, vorn::Context<assist::ratings::ResultRatings>& c) {
        r.want(result_id, c);
    });
}

// Votes are stored under the answer's result id, so an answer without one cannot be rated and the
// call is ignored.
void ChatPanel::vote(std::size_t index, assist::ratings::Vote vote, vorn::Context<ChatPanel>& cx)
{
    if (index >= transcript_->messages().size() || !transcript_->messages()[index].result_id) {
        return;
    }
    (void)links_->ratings().update(cx, [&](assist::ratings::ResultRatings& r, vorn::Context<assist::ratings::ResultRatings>& c) {
        r.vote(*transcript_->messages()[index].result_id, vote, c);
    });
}

void ChatPanel::quote(editor::selection_drag::SelectionDrag const& drag, vorn::Context<ChatPanel>& cx)
{
    auto text = drag.text(cx);
    if (!text) {
        return;
    }
    // The number the drag carries wins; without one, the quote is attributed to the page beside
    // the chat.
    std::uint32_t const number = drag.quoting.value_or(links_->page_number());
    (void)links_->composer().update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) { box.quote(*text, number, c); });
}

}  // namespace workspace::chat
