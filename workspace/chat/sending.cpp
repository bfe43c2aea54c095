// Sending a turn: the composer's readiness, the request with its history, the writer's message in
// the transcript, and the run whose events the panel folds into the answer.

#include <algorithm>
#include <ranges>

#include "realtime/realtime.h"
#include "util/log.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/editor_snapshot.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"
#include "workspace/chat/turn/turn.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::chat {

namespace sending {

// The newest lens target with text in the transcript: what the service compares the new target to.
std::optional<api::lens::LensTarget> previous_target(std::vector<Message> const& messages)
{
    for (Message const& message : std::views::reverse(messages)) {
        // A target with blank text is passed over, not taken as the end of the search. With
        // targets "A", none and blank, oldest first, the result is "A".
        if (message.lens && message.lens->target && !api::proposals::blank(message.lens->target->text)) {
            return message.lens->target;
        }
    }
    return std::nullopt;
}

}  // namespace sending

// Gives none when no page editor is open; the turn is then sent without a snapshot.
std::optional<realtime::chat::lens::EditorSnapshot> ChatPanel::page_snapshot(vorn::App& app) const
{
    auto open = page_editor(app);
    if (!open) {
        return std::nullopt;
    }
    editor::Editor const& editor = app.read_entity(*open);
    return editor_snapshot::snapshot(editor.document(), editor.selection().anchor, editor.selection().head,
                                     {links_->project_id(), links_->page().page_id, links_->page_number()});
}

// Checks first, changes later: until the attachments are taken, each early return leaves the
// composer's text and the transcript as they were. After that the composer is cleared, the
// writer's message appears, and the turn goes to run, directly or by way of a new session.
void ChatPanel::send_text(std::string text, std::optional<realtime::chat::lens::TurnMode> turn, vorn::Context<ChatPanel>& cx)
{
    if (text.empty()) {
        return;
    }
    composer::Composer const& box = cx.read_entity(links_->composer());
    auto [model, effort] = box.turn_settings();
    // Without a model, while attachments are still being read, or while a turn is under way, the
    // call does nothing and reports nothing.
    if (!model || box.attachments.reading() || box.turn_phase != composer::TurnPhase::Idle) {
        return;
    }
    if (turn) {
        turn->editor_snapshot = page_snapshot(cx);
        // Looked up before the new message joins the transcript, so the search sees earlier
        // messages only.
        turn->previous_target = sending::previous_target(transcript_->messages());
    }
    turn::Sender const sender{links_->project_id(), links_->page_number(), model, effort};
    // This request serves to take the attachments and has no session id. The one that is sent is
    // built in run, once the session is known.
    auto request = turn::chat_request(text, transcript_->messages(), std::nullopt, turn, sender);
    request.context_items = box.attachments.context_items();
    auto taken = links_->composer().update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) {
        return box.take_attachments(request, c);
    });
    // When the attachments are not taken, the send ends here, before the composer is cleared.
    if (!taken) {
        return;
    }
    (void)links_->composer().update(cx, [](composer::Composer& box, vorn::Context<composer::Composer>& c) { box.clear(c); });
    transcript_->clear_failure();
    Outgoing outgoing{std::move(turn), std::move(text), std::move(taken->first), std::move(taken->second)};
    // run counts on the writer's message being the last in the transcript, so it must be appended
    // before either way on.
    transcript_->append(outgoing.writer_message());
    scroll_->follow();
    // A first message has no session yet. The outgoing turn travels with the request for one, and
    // start_session passes it to run with the new id.
    if (!sessions_->open()) {
        start_session(std::move(outgoing), cx);
        follow_turn(cx);
        cx.notify();
        return;
    }
    run(std::move(outgoing), sessions_->open()->id, cx);
}

void ChatPanel::try_again(vorn::Context<ChatPanel>& cx)
{
    // The question is sent again only when no answer is in progress, and with the composer's
    // present turn mode rather than the one it was first asked with.
    if (auto question = transcript_->failed_question(); question && !transcript_->answer()) {
        send_text(std::move(*question), cx.read_entity(links_->composer()).turn_mode(), cx);
    }
}

void ChatPanel::run(Outgoing outgoing, std::optional<std::string> session_id, vorn::Context<ChatPanel>& cx)
{
    auto label = turn::lens_label(outgoing.turn);
    std::vector<api::lens::Persona> personas = outgoing.turn ? outgoing.turn->personas : std::vector<api::lens::Persona>{};
    auto [model, effort] = cx.read_entity(links_->composer()).turn_settings();
    // The last message is the one being sent, which goes separately as the text, so it is left out
    // of the history: 5 messages give 4 earlier ones. The check for an empty transcript keeps the
    // unsigned size from wrapping round at 0 - 1.
    std::span<Message const> const earlier(transcript_->messages().data(), transcript_->messages().empty() ? 0 : transcript_->messages().size() - 1);
    auto request = turn::chat_request(outgoing.text, earlier, std::move(session_id), outgoing.turn,
                                      {links_->project_id(), links_->page_number(), std::move(model), effort});
    request.context_items = std::move(outgoing.context_items);

    // The task owns what it needs and holds the panel weakly, so a run does not keep a closed chat
    // alive.
    auto task = cx.spawn([channel = links_->realtime(), request = std::move(request), files = std::move(outgoing.files)](
                             vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (!files.empty()) {
            request.files = co_await attachments::encoded(cx.background_executor(), std::move(files));
        }
        auto run = std::make_shared<realtime::chat::ChatRun>(channel.chat(request));
        bool const recorded = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>&) {
                                      if (panel.transcript_->answer()) {
                                          // Recorded before the first event is read, because
                                          // complete takes the message's result id from it.
                                          panel.transcript_->answer()->operation_id = run->operation().id();
                                      }
                                  }).has_value();
        if (!recorded) {
            co_return;
        }
        for (;;) {
            auto next = run->next();
            auto delivery = co_await std::move(next);
            // An empty delivery means that the stream has ended. An error is a delivery too, and
            // goes to received like any event.
            if (!delivery) {
                bool const alive = self.update(cx, [](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                           panel.finish_answer(false, cx);
                                       }).has_value();
                if (!alive) {
                    util::log::debug(turn::log_target, "the chat closed as its answer ended");
                }
                co_return;
            }
            bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                       panel.received(std::move(*delivery), cx);
                                   }).has_value();
            if (!alive) {
                co_return;
            }
        }
    });
    // The answer in progress owns the task, which ties the run to the answer's life.
    transcript_->start(turn::answering::Answering{std::move(label), {}, {}, {}, std::nullopt, {}, {}, std::move(task),
                                                 cx->background_executor().now(), std::move(personas)});
    follow_turn(cx);
    cx.notify();
}

}  // namespace workspace::chat
