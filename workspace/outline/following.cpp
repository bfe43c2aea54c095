#include "util/log.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/state.h"

// The ticking of the two progress cards: after every change of a run, its card says when it
// next changes, and one timer task per card brings it there.
namespace workspace::outline {

namespace following {

// `Run` is the outline's planning or drafting record; both hold a card, its run and its tick.
template <auto Run, void (Outline::*Again)(vorn::Context<Outline>&)>
void follow(Outline::State& state, vorn::Context<Outline>& cx)
{
    auto& record = state.*Run;
    auto const delay = progress_card::ProgressCard::follow(record.card, record.run, cx->background_executor().now());
    if (!delay) {
        record.follow.reset();
        return;
    }
    record.follow = cx.spawn([delay = *delay](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        auto tick = cx.background_executor().timer(delay);
        co_await std::move(tick);
        bool const alive = self.update(cx, [](Outline& outline, vorn::Context<Outline>& cx) {
                                   (outline.*Again)(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed as its card moved");
        }
    });
}

}  // namespace following

void Outline::follow_planning(vorn::Context<Outline>& cx) { following::follow<&Outline::State::planning, &Outline::follow_planning>(*state_, cx); }
void Outline::follow_drafting(vorn::Context<Outline>& cx) { following::follow<&Outline::State::drafting, &Outline::follow_drafting>(*state_, cx); }

}  // namespace workspace::outline
