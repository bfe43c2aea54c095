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
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/links.h"
#include "companion/turn/delivery.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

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
    if (progress.claim && !turn.taken.contains(progress.claim->action.id)) {
        turn.taken.insert(progress.claim->action.id);
        auto action = progress.claim->action;
        return std::pair{std::move(action), std::move(progress.claim)};
    }
    if (auto next = turn.next_action()) {
        return std::pair{std::move(*next), std::nullopt};
    }
    return std::nullopt;
}

}  // namespace

void Vael::follow(realtime::vael::VaelRun run, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (links_->realtime()) {
        exchange_->control(realtime::vael::VaelControl(links_->realtime()->commands()), run.run_id());
    }
    exchange_->follow_with(cx.spawn_in(window, [run = std::move(run)](vorn::WeakEntity<Vael> self,
                                                            vorn::AsyncWindowContext async) mutable -> vorn::Task<void> {
        while (auto delivery = co_await run.next()) {
            bool followed = false;
            (void)async.update([&](vorn::Window& window, vorn::App& app) {
                followed = self.update(app, [&](Vael& vael, vorn::Context<Vael>& c) { vael.apply_delivery(*delivery, window, c); })
                               .has_value();
            });
            if (!followed) {
                co_return;
            }
        }
    }));
}

void Vael::apply_delivery(realtime::vael::VaelDelivery const& incoming, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!exchange_->turn()) {
        return;
    }
    if (auto request = exchange_->retried(incoming)) {
        if (links_->realtime()) {
            auto again = links_->realtime()->start_vael_run(std::move(*request));
            follow(std::move(again), window, cx);
        }
        cx.notify();
        return;
    }

    std::optional<std::pair<run::Action, std::optional<api::vael::Claim>>> next;
    auto read = delivery::read(incoming);
    std::visit(util::Overloaded{
                   [&](delivery::Progress& progress) { next = take(*exchange_->turn(), std::move(progress)); },
                   [](delivery::CancelRequested&) {},
                   [&](delivery::Failed& failed) {
                       exchange_->turn()->failure = std::move(failed.message);
                       give_back_message(*exchange_->turn(), cx);
                   },
               },
               read);

    auto page_texts = std::exchange(exchange_->turn()->page_texts, {});
    auto receipts = std::exchange(exchange_->turn()->receipts, {});
    bool const ends = exchange_->turn()->ends();
    if (exchange_->turn()->state == run::RunState::succeeded && !exchange_->turn()->guided) {
        exchange_->turn()->guided = true;
        if (exchange_->turn()->guidance) {
            take_guidance(*exchange_->turn()->guidance, window, cx);
        }
    }
    if (exchange_->turn()->failure) {
        exchange_->doubt_conversation();
    }
    if (!page_texts.empty()) {
        exchange_->forget_asked();
        show_drafts(std::move(page_texts), exchange_->turn()->id, cx);
    }
    refresh_for(std::move(receipts), cx);
    if (next) {
        bool const edits = turn::edits_page(next->first.command.kind);
        exchange_->turn()->phase = edits ? turn::Phase::editing : turn::Phase::acting;
        exchange_->turn()->edited = exchange_->turn()->edited || edits;
        exchange_->turn()->failure.reset();
        carry_out(std::move(next->first), std::move(next->second), window, cx);
    }
    if (ends) {
        exchange_->run_ended();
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
    if (exchange_->turn() && exchange_->turn()->answer) {
        caption = util::SharedString(*exchange_->turn()->answer);
    } else if (exchange_->turn() && !exchange_->turn()->streamed.empty()) {
        caption = util::SharedString(exchange_->turn()->streamed);
    }
    figure_->point_at(Spotlight{std::move(target_id), std::move(caption), std::move(label)});
    // The figure's arrival at this control is awaited anew.
    figure_->forget_aim();
    dock_->show();
    cx.notify();
}

}  // namespace workspace::vael
