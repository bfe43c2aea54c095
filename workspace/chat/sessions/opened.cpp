/*
 * Rebuilds a stored session into the panel's transcript and delivers a prompt that was waiting for
 * it. Opening a session replaces the transcript first and tries the parked prompt last, when its
 * session is the open one. Parking a prompt also tries it at once, so it does not matter which of
 * the two comes first. Whichever takes the prompt out, the send or the timeout, answers its
 * waiter, so the waiter is not answered twice.
 */
#include "workspace/chat/sessions/opened.h"

#include "util/log.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/sessions/session_list.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"

// A session opened in the panel as if its conversation had just happened there, and a prompt
// parked until its session is shown.
namespace workspace::chat {

namespace sessions {

std::optional<Message> rebuilt(api::chat_sessions::ChatMessage stored)
{
    using api::chat_sessions::ChatRole;
    if (stored.role == ChatRole::system) {
        return std::nullopt;
    }
    Message message{.id = std::move(stored.id), .text = std::move(stored.content)};
    auto const& meta = stored.meta_json;
    if (meta) {
        message.lens = meta->lens;
    }
    // The writer's messages take only the lens and the client event from the metadata; the trace,
    // outcome and proposals belong to answers.
    if (stored.role == ChatRole::user) {
        message.from_writer = true;
        if (meta) {
            message.client_event = meta->client_event;
        }
        return message;
    }
    if (!meta) {
        return message;
    }
    message.reasoning = reasoning::Reasoning::kept(*meta);
    message.outcome = Outcome::of(*meta);
    message.proposals = proposals::Proposal::kept(*meta);
    // The same rule as for a live answer: a refusal or an answer that cannot be applied has no
    // result id, and so no rating is read for it.
    if (!meta->refusal && !meta->cannot_apply) {
        message.result_id = meta->ai_operation_id;
    }
    message.refusal = meta->refusal;
    return message;
}

void PendingPrompt::answer(PendingPrompt prompt, bool taken)
{
    if (prompt.waiter.offer(taken)) {
        util::log::debug(log_target, "nobody waited to hear whether the chat took its request");
    }
}

}  // namespace sessions

void ChatPanel::shown_opened(api::chat_sessions::ChatSessionWithMessages opened, vorn::Context<ChatPanel>& cx)
{
    // The files are reset only when a different session was opened; opening the same one again
    // keeps them until the listing below.
    if (sessions_->shown_opened(std::move(opened.session))) {
        files_->reset();
    }
    list_files(cx);
    std::vector<Message> transcript;
    transcript.reserve(opened.messages.size());
    for (auto& stored : opened.messages) {
        if (auto message = sessions::rebuilt(std::move(stored))) {
            transcript.push_back(std::move(*message));
        }
    }
    transcript_->replace(std::move(transcript));
    forget_targets(cx);
    show_markers(cx);
    scroll_->follow();
    // Runs over the transcript after it was replaced, so the ratings asked for are those of the
    // messages now shown.
    for (Message const& message : transcript_->messages()) {
        if (message.result_id) {
            read_rating(*message.result_id, cx);
        }
    }
    transcript_->clear_problem();
    send_pending(cx);
}

runtime::OneshotReceiver<bool> ChatPanel::send_on_open(std::string session_id, std::string text, vorn::Context<ChatPanel>& cx)
{
    auto [sender, receiver] = runtime::oneshot<bool>();
    auto timeout = cx.spawn([](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(sessions::prompt_wait);
        bool const alive = self.update(cx, [](ChatPanel& panel, vorn::Context<ChatPanel>&) {
                                   // Finds nothing when the prompt has already been sent, and then
                                   // leaves the waiter alone.
                                   if (auto prompt = panel.sessions_->take_prompt()) {
                                       sessions::PendingPrompt::answer(std::move(*prompt), false);
                                   }
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed before its request was sent");
        }
    });
    // The prompt owns its timeout, so taking and dropping the prompt also ends the wait.
    sessions_->park_prompt(sessions::PendingPrompt{std::move(session_id), std::move(text), std::move(timeout), std::move(sender)});
    send_pending(cx);
    return std::move(receiver);
}

void ChatPanel::send_pending(vorn::Context<ChatPanel>& cx)
{
    auto parked = sessions_->take_prompt_to_send();
    // Nothing is ready when no prompt is parked, its session is not the open one, or a session
    // request is still running.
    if (!parked) {
        return;
    }
    sessions::PendingPrompt prompt = std::move(*parked);
    if (transcript_->messages().empty()) {
        // The text is copied, since the prompt still has to carry its waiter to the answer below.
        // send_text may return without sending, for want of a model for instance; the transcript
        // then stays empty and the waiter hears false.
        send_text(prompt.text, std::nullopt, cx);
    }
    sessions::PendingPrompt::answer(std::move(prompt), !transcript_->messages().empty());
}

}  // namespace workspace::chat
