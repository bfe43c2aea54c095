// How a walkthrough reaches what the companion shows: a demonstration's captions, pausing and
// stopping, and what the companion points at meanwhile.

#include "workspace/vael/guidance/demonstration/scene.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

using guidance::Status;

void Vael::present(guidance::demonstration::Scene scene, vorn::Context<Vael>& cx)
{
    // A caption of a player that was paused or replaced meanwhile says nothing any more.
    if (!walkthrough || walkthrough->status != Status::running) {
        return;
    }
    walkthrough->text = scene.caption.str();
    walkthrough->target = scene.target.str();
    walkthrough->presented = guidance::Presented{scene.title, scene.step, scene.steps};
    if (walkthrough->demonstration) {
        walkthrough->drag_point.reset();
    }
    spotlight = Spotlight{scene.target.str(), scene.caption, std::nullopt};
    hidden = false;
    cx.notify();
}

void Vael::pause_walkthrough(vorn::Context<Vael>& cx)
{
    if (!walkthrough || walkthrough->status != Status::running) {
        return;
    }
    walkthrough->status = Status::paused;
    walkthrough->task.reset();
    walkthrough->kept_spotlight = std::exchange(spotlight, std::nullopt);
    cx.notify();
}

void Vael::stop_walkthrough(vorn::Context<Vael>& cx)
{
    if (!walkthrough) {
        return;
    }
    // Dropping the walkthrough drops its player, which stops at its next wait.
    walkthrough.reset();
    spotlight.reset();
    cx.notify();
}

std::optional<Spotlight> Vael::pointing_at() const
{
    if (spotlight) {
        return spotlight;
    }
    if (!walkthrough || walkthrough->status != Status::paused || !walkthrough->kept_spotlight) {
        return std::nullopt;
    }
    // A paused walkthrough's control is pointed at again only while no turn is talking.
    return !turn || turn->ends() ? walkthrough->kept_spotlight : std::nullopt;
}

}  // namespace workspace::vael
