// Guide mode: the companion points at the control the writer uses next and looks at the window
// again after every frame, so that the writer's own move (a menu opening, a panel showing) moves
// the instruction and the pointer on.

#include <algorithm>

#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/afloat/floating.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/guidance/demonstration/recipes/recipes.h"
#include "companion/guidance/glance.h"
#include "companion/guidance/instructions.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

void Vael::follow_walkthrough(vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const* walkthrough = walkthroughs_->current();
    if (!walkthroughs_->running() || walkthrough->demonstration) {
        return;
    }
    auto glance = links_->host()->glance(window, cx);
    if (!glance) {
        return;
    }
    auto pointer = guidance::instructions::choose(walkthrough->guidance, *glance);
    // An unchanged pointer redraws nothing: the look runs after every frame.
    if (pointer.instruction == walkthrough->text && pointer.target == walkthrough->target) {
        return;
    }
    figure_->stop_pointing();
    if (pointer.target) {
        figure_->point_at(Spotlight{*pointer.target, util::SharedString(pointer.instruction), std::nullopt});
    }
    walkthroughs_->instruct(std::move(pointer.instruction), std::move(pointer.target));
    dock_->show();
    cx.notify();
}

void Vael::watch_walkthrough(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!walkthroughs_->running() || walkthroughs_->current()->demonstration || floating_->afloat()) {
        return;
    }
    window.on_next_frame([self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
        if (!self.update(app, [&](Vael& v, vorn::Context<Vael>& cx) { v.follow_walkthrough(window, cx); })) {
            util::log::debug("workspace::vael::guidance", "Vael went as its walkthrough looked again");
        }
    });
    window.request_animation_frame();
}

void Vael::take_guidance(api::vael::context::Guidance guidance, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (walkthroughs_->resumes(guidance.capability)) {
        walkthroughs_->resume();
        auto const* walkthrough = walkthroughs_->current();
        if (walkthrough->demonstration && walkthrough->target) {
            figure_->point_at(Spotlight{*walkthrough->target, util::SharedString(walkthrough->text), std::nullopt});
        }
    } else {
        auto context = links_->host()->context(window, cx).value_or(api::vael::context::Context{});
        bool const compact = std::ranges::any_of(context.targets, [](auto const& t) { return t.id == "editor.compact" && t.ready; });
        // Demonstrations are played from their recipes; a capability without one is guided.
        bool const plays = guidance::demonstrates(guidance, compact) && guidance::demonstration::playable(guidance);
        walkthroughs_->begin(guidance::begin(std::move(guidance), plays, guidance::demonstration::Fence::of(context), context.project_id));
    }
    if (walkthroughs_->current()->demonstration) {
        play_demonstration(window, cx);
    } else {
        follow_walkthrough(window, cx);
    }
    cx.notify();
}

}  // namespace workspace::vael
