// How a walkthrough reaches what the companion shows: a demonstration's captions, pausing and
// stopping, and what the companion points at meanwhile.

#include "vorn/scene/scene.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/guidance/demonstration/scene.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

using guidance::Status;

void Vael::present(guidance::demonstration::Scene scene, vorn::Context<Vael>& cx)
{
    // A caption of a player that was paused or replaced meanwhile says nothing any more.
    if (!walkthroughs_->running()) {
        return;
    }
    walkthroughs_->present(scene.caption.str(), scene.target.str(), guidance::Presented{scene.title, scene.step, scene.steps});
    figure_->point_at(Spotlight{scene.target.str(), scene.caption, std::nullopt});
    dock_->show();
    cx.notify();
}

void Vael::pause_walkthrough(vorn::Context<Vael>& cx)
{
    if (!walkthroughs_->running()) {
        return;
    }
    walkthroughs_->pause(figure_->stop_pointing());
    cx.notify();
}

void Vael::stop_walkthrough(vorn::Context<Vael>& cx)
{
    // Dropping the walkthrough drops its player, which stops at its next wait.
    if (!walkthroughs_->end()) {
        return;
    }
    figure_->stop_pointing();
    cx.notify();
}

std::optional<Spotlight> Vael::pointing_at() const
{
    if (figure_->spotlight()) {
        return figure_->spotlight();
    }
    auto const* walkthrough = walkthroughs_->current();
    if (!walkthrough || walkthrough->status != Status::paused || !walkthrough->kept_spotlight) {
        return std::nullopt;
    }
    // A paused walkthrough's control is pointed at again only while no turn is talking.
    return !exchange_->turn() || exchange_->turn()->ends() ? walkthrough->kept_spotlight : std::nullopt;
}

}  // namespace workspace::vael
