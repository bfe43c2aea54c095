// The ticking of the two progress cards: after every change of a run, its card says when it
// next changes, and one timer task per card brings it there.
#include "util/log.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"

namespace workspace::outline {

namespace following {

// `Run` is the outline's planning or drafting run; both hold a card, its run and its tick.
template <void (Outline::*Again)(vorn::Context<Outline>&), typename Run>
void follow(Run& run, vorn::Context<Outline>& cx)
{
    auto const delay = run.next_tick(cx->background_executor().now());
    if (!delay) {
        run.ticking(std::nullopt);
        return;
    }
    run.ticking(cx.spawn([delay = *delay](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        auto tick = cx.background_executor().timer(delay);
        co_await std::move(tick);
        bool const alive = self.update(cx, [](Outline& outline, vorn::Context<Outline>& cx) {
                                   (outline.*Again)(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed as its card moved");
        }
    }));
}

}  // namespace following

void Outline::follow_planning(vorn::Context<Outline>& cx) { following::follow<&Outline::follow_planning>(*planning_, cx); }
void Outline::follow_drafting(vorn::Context<Outline>& cx) { following::follow<&Outline::follow_drafting>(*drafting_, cx); }

}  // namespace workspace::outline
