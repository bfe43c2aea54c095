// Following a run: each delivery of the channel moves the turn, and from the turn the drafts, the
// receipts the workspace reads after, the next action and, when the service refuses the contract,
// the same request under an older one.

#include <utility>
#include <variant>

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/vael/links.h"
#include "workspace/vael/figure/figure.h"
#include "workspace/vael/state.h"
#include "workspace/vael/turn/delivery.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

namespace {

namespace run = api::vael::run;

// Takes a frame's progress into the turn; the next action to carry out, with its claim.
std::optional<std::pair<run::Action, std::optional<api::vael::Claim>>> take(turn::Turn& turn, delivery::Progress progress)
{
    if (progress.run) {
        turn.note_run(*progress.run);
    }
    turn.take(progress.state, progress.events);
    // A claim is taken once: its action id enters turn.taken before the pair is returned, so a
    // delivery that repeats the claim falls through to next_action instead of starting the same
    // action again.
    if (progress.claim && !turn.taken.contains(progress.claim->action.id)) {
        turn.taken.insert(progress.claim->action.id);
        // Copied out first, because the claim that holds it is moved into the same pair.
        auto action = progress.claim->action;
        return std::pair{std::move(action), std::move(progress.claim)};
    }
    // An action the turn finds itself goes back without a claim.
    if (auto next = turn.next_action()) {
        return std::pair{std::move(*next), std::nullopt};
    }
    return std::nullopt;
}

}  // namespace

void Vael::follow(realtime::vael::VaelRun run, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (links_->realtime()) {
        state_->run_control.emplace(realtime::vael::VaelControl(links_->realtime()->commands()), run.run_id());
    }
    state_->follow_task = cx.spawn_in(window, [run = std::move(run)](vorn::WeakEntity<Vael> self,
                                                            vorn::AsyncWindowContext async) mutable -> vorn::Task<void> {
        // One delivery is applied before the next is awaited, so the turn takes them in order. The
        // loop ends when the run yields nothing more.
        while (auto delivery = co_await run.next()) {
            // Stays false when the window does not run the update or the companion is gone; either
            // one ends the task.
            bool followed = false;
            (void)async.update([&](vorn::Window& window, vorn::App& app) {
                followed = self.update(app, [&](Vael& vael, vorn::Context<Vael>& c) { vael.apply_delivery(*delivery, window, c); })
                               .has_value();
            });
            if (!followed) {
                co_return;
            }
        }
    });
}

void Vael::apply_delivery(realtime::vael::VaelDelivery const& incoming, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!state_->turn) {
        return;
    }
    // Judged before the delivery is read into the turn, so a refused request adds no state, events
    // or failure to it.
    if (state_->contract.judge(incoming, state_->turn->id) == contract::Contract::Verdict::retry) {
        auto request = state_->contract.step_down();
        // The paragraph is tied to its request by id. The retry has another id, so the tie moves
        // along while it still belongs to this turn.
        if (state_->asked_paragraph && state_->asked_paragraph->request_id == state_->turn->id) {
            state_->asked_paragraph->request_id = request.id;
        }
        // A fresh turn stands for the older contract's request. Its id, mode and text are read
        // here, before the request is moved into the new run; the trimmed text is what
        // give_back_message can restore.
        state_->turn.emplace(request.id, request.mode).sent = std::string(util::utf8::trim_white_space(request.text));
        if (links_->realtime()) {
            auto again = links_->realtime()->start_vael_run(std::move(request));
            follow(std::move(again), window, cx);
        }
        cx.notify();
        return;
    }

    std::optional<std::pair<run::Action, std::optional<api::vael::Claim>>> next;
    auto read = delivery::read(incoming);
    std::visit(util::Overloaded{
                   [&](delivery::Progress& progress) { next = take(*state_->turn, std::move(progress)); },
                   [](delivery::CancelRequested&) {},
                   [&](delivery::Failed& failed) {
                       state_->turn->failure = std::move(failed.message);
                       give_back_message(*state_->turn, cx);
                   },
               },
               read);

    // Moved out of the turn so that a later delivery does not show the same texts or report the
    // same receipts again.
    auto page_texts = std::exchange(state_->turn->page_texts, {});
    auto receipts = std::exchange(state_->turn->receipts, {});
    // Read before a next action changes the phase and clears the failure, so the closing step goes
    // by what this delivery brought.
    bool const ends = state_->turn->ends();
    if (state_->turn->state == run::RunState::succeeded && !state_->turn->guided) {
        // Set even when the turn has no guidance, so further deliveries of a succeeded run do not
        // start it a second time.
        state_->turn->guided = true;
        if (state_->turn->guidance) {
            take_guidance(*state_->turn->guidance, window, cx);
        }
    }
    if (state_->turn->failure) {
        // The id is kept, but it counts as unsure until keep_conversation confirms it again.
        state_->kept_conversation.confirmed = false;
    }
    if (!page_texts.empty()) {
        state_->asked_paragraph.reset();
        show_drafts(std::move(page_texts), state_->turn->id, cx);
    }
    refresh_for(std::move(receipts), cx);
    if (next) {
        bool const edits = turn::edits_page(next->first.command.kind);
        state_->turn->phase = edits ? turn::Phase::editing : turn::Phase::acting;
        // Sticks once set: an edit followed by another kind of action gives true || false, so
        // edited stays true while the phase goes back to acting.
        state_->turn->edited = state_->turn->edited || edits;
        // A failure left standing would have shows and said treat the turn as failed while its
        // next action runs.
        state_->turn->failure.reset();
        carry_out(std::move(next->first), std::move(next->second), window, cx);
    }
    if (ends) {
        state_->run_control.reset();
        clear_drafts(cx);
    }
    cx.notify();
}

// A run that failed before it answered or acted leaves the writer's message in the field again, as
// the chat keeps its question, so that sending it once more is one key away. Text typed since
// stays as it is.
void Vael::give_back_message(turn::Turn const& failed, vorn::Context<Vael>& cx)
{
    if (failed.sent.empty() || !failed.streamed.empty() || !failed.actions.empty() || failed.answer) {
        return;
    }
    links_->message_field().update(cx, [&](ui::text_area::TextArea& field, vorn::Context<ui::text_area::TextArea>& fc) {
        // White space alone counts as an empty field and is replaced; a single typed letter keeps
        // the field as it is.
        if (!util::utf8::trim_white_space(std::string_view(field.content.text)).empty()) {
            return;
        }
        field.content.replace(0, field.content.text.size(), failed.sent);
        fc.notify();
    });
}

void Vael::go_to_press(std::string target_id, std::optional<util::SharedString> label, vorn::Context<Vael>& cx)
{
    util::SharedString caption("Opening it for you");
    if (state_->turn && state_->turn->answer) {
        caption = util::SharedString(*state_->turn->answer);
    } else if (state_->turn && !state_->turn->streamed.empty()) {
        caption = util::SharedString(state_->turn->streamed);
    }
    figure_->point_at(Spotlight{std::move(target_id), std::move(caption), std::move(label)});
    // The figure's arrival at this control is awaited anew.
    figure_->forget_aim();
    state_->hidden = false;
    cx.notify();
}

}  // namespace workspace::vael
