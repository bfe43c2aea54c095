#include "workspace/chat/sessions/opened.h"

#include "util/log.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/state.h"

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
    auto const& id = opened.session.id;
    if (std::ranges::none_of(state_->sessions, [&](api::chat_sessions::ChatSession const& known) { return known.id == id; })) {
        state_->sessions.insert(state_->sessions.begin(), opened.session);
    }
    if (!state_->session || state_->session->id != id) {
        state_->files.reset();
    }
    state_->session = std::move(opened.session);
    list_files(cx);
    std::vector<Message> transcript;
    transcript.reserve(opened.messages.size());
    for (auto& stored : opened.messages) {
        if (auto message = sessions::rebuilt(std::move(stored))) {
            transcript.push_back(std::move(*message));
        }
    }
    state_->messages = std::move(transcript);
    forget_targets(cx);
    show_markers(cx);
    state_->follow = follow::Follow{};
    for (Message const& message : state_->messages) {
        if (message.result_id) {
            read_rating(*message.result_id, cx);
        }
    }
    state_->problem.reset();
    send_pending(cx);
}

runtime::OneshotReceiver<bool> ChatPanel::send_on_open(std::string session_id, std::string text, vorn::Context<ChatPanel>& cx)
{
    auto [sender, receiver] = runtime::oneshot<bool>();
    auto timeout = cx.spawn([](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(sessions::prompt_wait);
        bool const alive = self.update(cx, [](ChatPanel& panel, vorn::Context<ChatPanel>&) {
                                   if (auto prompt = std::exchange(panel.state_->pending_prompt, std::nullopt)) {
                                       sessions::PendingPrompt::answer(std::move(*prompt), false);
                                   }
                               }).has_value();
        if (!alive) {
            util::log::debug(sessions::log_target, "the chat closed before its request was sent");
        }
    });
    state_->pending_prompt.reset();
    state_->pending_prompt.emplace(sessions::PendingPrompt{std::move(session_id), std::move(text), std::move(timeout), std::move(sender)});
    send_pending(cx);
    return std::move(receiver);
}

void ChatPanel::send_pending(vorn::Context<ChatPanel>& cx)
{
    if (state_->session_task || !state_->pending_prompt || !state_->session || state_->session->id != state_->pending_prompt->session_id) {
        return;
    }
    sessions::PendingPrompt prompt = std::move(*std::exchange(state_->pending_prompt, std::nullopt));
    if (state_->messages.empty()) {
        send_text(prompt.text, std::nullopt, cx);
    }
    sessions::PendingPrompt::answer(std::move(prompt), !state_->messages.empty());
}

}  // namespace workspace::chat
