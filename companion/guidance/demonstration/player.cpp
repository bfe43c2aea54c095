// Playing a demonstration: the window readied, the recipe of the guidance picked, its steps run
// on a flow one after another, and the walkthrough left complete or paused with the sentence it
// stopped on.

#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/guidance/demonstration/recipes/recipes.h"
#include "companion/guidance/titles.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using guidance::demonstration::Acted;
using guidance::demonstration::Flow;
using guidance::demonstration::Outcome;

// Vael::play_demonstration spawns a task that awaits `playing` and then hands its outcome to
// `ended`. `playing` copies what it needs out of the walkthrough in one update, readies the
// window, builds the recipe and runs it from the recorded step. The task holds Vael weakly, so
// each return to it may find it gone.
struct Start {
    std::shared_ptr<Host> host;
    api::vael::context::Guidance guidance;
    std::uint64_t completed = 0;
};

// The nested optionals keep two cases apart: an empty outer one means Vael is gone, an empty inner
// one means it has no demonstration to play. A failed window update is a third, carried by the
// update's own result.
Acted playing(vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext window)
{
    namespace demonstration = guidance::demonstration;
    auto read = window.update([&](vorn::Window&, vorn::App& app) -> std::optional<std::optional<Start>> {
        auto companion = self.upgrade();
        if (!companion) {
            return std::nullopt;
        }
        auto const& v = companion->read(app);
        if (!v.walkthrough() || !v.walkthrough()->demonstration) {
            return std::optional<Start>();
        }
        return Start{v.host(), v.walkthrough()->demonstration->guidance, v.walkthrough()->demonstration->steps_completed};
    });
    if (!read || !*read) {
        co_return std::unexpected(demonstration::stopped(read ? "Vael went" : read.error().message()));
    }
    if (!**read) {
        co_return std::unexpected(util::SharedString::from_static(demonstration::sentences::closed));
    }
    Start start = std::move(***read);
    Flow flow(self, start.host, window);
    // Preparation runs on each play, also when resuming, since the window may have changed during
    // the pause.
    if (auto ready = co_await demonstration::recipes::prepare(flow, start.guidance.capability); !ready) {
        co_return ready;
    }
    auto recipe = demonstration::recipes::steps(start.guidance, flow.in_project()).value_or(demonstration::Recipe{});
    flow.title = util::SharedString::from_static(guidance::title(start.guidance.capability));
    co_return co_await demonstration::play(std::move(flow), std::move(recipe), start.completed);
}

// Success leaves the text and target in place. A refusal turns into a pause: its sentence replaces
// the caption, and the target and spotlight are cleared so that nothing stays pointed at.
// steps_completed is untouched, so a later play resumes at the refused step.
void ended(Vael& v, Outcome<> const& outcome, vorn::Context<Vael>& cx)
{
    // A walkthrough paused or replaced meanwhile keeps what it has.
    if (!v.walkthrough() || v.walkthrough()->status != guidance::Status::running) {
        return;
    }
    v.walkthrough()->task.reset();
    if (outcome) {
        v.walkthrough()->status = guidance::Status::complete;
    } else {
        v.walkthrough()->status = guidance::Status::paused;
        v.walkthrough()->text = outcome.error().str();
        v.walkthrough()->target.reset();
        v.walkthrough()->kept_spotlight.reset();
        v.stop_pointing(cx);
    }
    cx.notify();
}

}  // namespace

void Vael::play_demonstration(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!walkthroughs_->current()) {
        return;
    }
    // The lambda captures nothing: the coroutine relies only on its own parameters, which live in
    // its frame across suspensions.
    walkthroughs_->play(cx.spawn_in(window, [](vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext window) -> vorn::Task<void> {
        auto outcome = co_await playing(self, window);
        auto updated = window.update([&](vorn::Window&, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& cx) { ended(v, outcome, cx); }).has_value();
        });
        // The outer result is the window's, the inner one Vael's; with either gone there is no
        // walkthrough left to update.
        if (!updated || !*updated) {
            util::log::debug("workspace::vael::guidance", "Vael went as its demonstration ended");
        }
    }));
    cx.notify();
}

}  // namespace workspace::vael
