#include "util/log.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/chat_aim.h"
#include "workspace/canvas/writing.h"
#include "connection/on_main.h"

// The one card a canvas request proposes: taken when it fits the request's aim, accepted by the
// service, and written into its card a few characters a tick.
namespace workspace::canvas::chat {

void CanvasChat::propose(api::proposals::CardProposal proposal, vorn::Context<CanvasChat>& cx)
{
    if (!execution || execution->proposal) {
        return;
    }
    std::optional<chat_aim::Aim> aim;
    if (execution->target) {
        aim = chat_aim::Aim{execution->target->card_id, execution->target->kind};
    }
    if (!chat_aim::fits(proposal, aim)) {
        return;
    }
    execution->reply.clear();
    execution->card_text = *proposal.body;
    auto const proposal_id = proposal.proposal_id;
    execution->proposal = std::move(proposal);
    auto request = connection::run(cx, connection, [project = project_id, proposal_id](api::Client const& client, std::string const& token) {
        return client.accept_card_proposal(token, project, proposal_id);
    });
    auto const acceptance = ++acceptances_;
    execution->acceptance = acceptance;
    execution->accepting = cx.spawn([request = std::move(request), acceptance](vorn::WeakEntity<CanvasChat> self,
                                                                                vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(request);
        if (!self.update(cx, [&](CanvasChat& chat, vorn::Context<CanvasChat>& c) { chat.accepted(acceptance, std::move(result), c); })) {
            util::log::debug(log_target, "the canvas chat closed as a card was accepted");
        }
    });
    if (execution->target) {
        // The selected card shows its new text while the service accepts it.
        start_writing(execution->target->card_id, cx);
    }
}

void CanvasChat::accepted(std::uint64_t acceptance, connection::RequestResult<api::canvas::Card> result, vorn::Context<CanvasChat>& cx)
{
    if (!execution || execution->acceptance != acceptance) {
        settled(acceptance, std::move(result), cx);
        return;
    }
    // Still running this very task: dropping it now is safe, it stops at its next suspension.
    execution->accepting.reset();
    if (!result) {
        util::log::warn(log_target, "a proposed canvas card could not be accepted: {}", result.error());
        if (result.error().session_ended()) {
            cx.emit(CanvasChatEvent{SessionEnded{}});
        }
        cancel(cx);
        outcome = util::SharedString::from_static(not_saved);
        cx.notify();
        return;
    }
    execution->accepted = true;
    if (!execution->target) {
        auto const id = result->id;
        cx.emit(CanvasChatEvent{CardCreated{execution->placement, std::move(*result)}});
        start_writing(id, cx);
    } else {
        cx.emit(CanvasChatEvent{CardChanged{std::move(*result)}});
    }
    finish_if_done(cx);
}

void CanvasChat::settled(std::uint64_t acceptance, connection::RequestResult<api::canvas::Card> result, vorn::Context<CanvasChat>& cx)
{
    // Still running this very task: dropping it now is safe, it stops at its next suspension.
    settling.erase(acceptance);
    if (!result) {
        util::log::warn(log_target, "a proposed canvas card could not be accepted: {}", result.error());
        if (result.error().session_ended()) {
            cx.emit(CanvasChatEvent{SessionEnded{}});
        }
        return;
    }
    // The request is over, so the card is neither written in nor placed: it only shows what the
    // service now stores.
    cx.emit(CanvasChatEvent{CardChanged{std::move(*result)}});
}

void CanvasChat::start_writing(api::canvas::CardId const& id, vorn::Context<CanvasChat>& cx)
{
    if (!execution) {
        return;
    }
    execution->writing_card = id;
    cx.emit(CanvasChatEvent{WritingStarted{id}});
    execution->writer = cx.spawn([](vorn::WeakEntity<CanvasChat> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            co_await cx.background_executor().timer(reveal_delay);
            auto more = self.update(cx, [](CanvasChat& chat, vorn::Context<CanvasChat>& c) { return chat.reveal(c); });
            if (!more || !*more) {
                co_return;
            }
        }
    });
}

bool CanvasChat::reveal(vorn::Context<CanvasChat>& cx)
{
    if (!execution || !execution->writing_card) {
        return false;
    }
    auto piece = writing::chunk(execution->card_text, execution->revealed, reveal_characters);
    if (!piece.empty()) {
        execution->revealed += writing::characters(piece);
        cx.emit(CanvasChatEvent{Written{*execution->writing_card, std::move(piece)}});
        return true;
    }
    execution->writer.reset();
    finish_if_done(cx);
    return false;
}

void CanvasChat::finish_if_done(vorn::Context<CanvasChat>& cx)
{
    if (!execution || execution->revealed < writing::characters(execution->card_text) || !execution->ended || !execution->accepted) {
        return;
    }
    if (execution->writing_card) {
        cx.emit(CanvasChatEvent{WritingFinished{*execution->writing_card}});
    }
    execution.reset();
    set_turn(workspace::chat::composer::TurnPhase::Idle, cx);
    cx.notify();
}

}  // namespace workspace::canvas::chat
