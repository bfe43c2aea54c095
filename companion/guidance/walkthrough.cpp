// Beginning a walkthrough, and the rules of the one started or paused.

#include "companion/guidance/walkthrough.h"

#include "companion/guidance/walkthroughs.h"

#include <fmt/format.h>

#include "companion/guidance/titles.h"

namespace workspace::vael::guidance {

namespace {
using api::vael::context::Capability;
}  // namespace

std::string Presented::label() const
{
    return fmt::format("Vael · {} of {} · {}", step, steps, title.view());
}

Walkthrough begin(api::vael::context::Guidance guidance, bool demonstrates, demonstration::Fence fence,
                  std::optional<api::projects::ProjectId> project)
{
    Walkthrough walkthrough{.guidance = guidance};
    if (demonstrates) {
        walkthrough.demonstration =
            demonstration::Demonstration{.fence = std::move(fence), .project = std::move(project), .guidance = std::move(guidance)};
    }
    return walkthrough;
}

bool demonstrates(api::vael::context::Guidance const& guidance, bool compact_page)
{
    if (guidance.mode == api::vael::command::Teaching::guide || guidance.capability == Capability::search) {
        return false;
    }
    return !on_the_page(guidance.capability) || !compact_page;
}

bool Walkthroughs::resumes(api::vael::context::Capability capability) const
{
    return walkthrough_ && walkthrough_->status == Status::paused && walkthrough_->guidance.capability == capability;
}

void Walkthroughs::resume()
{
    walkthrough_->status = Status::running;
    walkthrough_->kept_spotlight.reset();
    if (!walkthrough_->demonstration) {
        // The next look presents the instruction afresh.
        walkthrough_->text.clear();
        walkthrough_->target.reset();
    }
}

bool Walkthroughs::pause(std::optional<Spotlight> pointed)
{
    if (!running()) {
        return false;
    }
    walkthrough_->status = Status::paused;
    walkthrough_->task.reset();
    walkthrough_->kept_spotlight = std::move(pointed);
    return true;
}

void Walkthroughs::present(std::string text, std::string target, Presented presented)
{
    walkthrough_->text = std::move(text);
    walkthrough_->target = std::move(target);
    walkthrough_->presented = std::move(presented);
    if (walkthrough_->demonstration) {
        walkthrough_->drag_point.reset();
    }
}

void Walkthroughs::instruct(std::string text, std::optional<std::string> target)
{
    walkthrough_->text = std::move(text);
    walkthrough_->target = std::move(target);
}

void Walkthroughs::play(vorn::Task<void> player)
{
    if (walkthrough_) {
        walkthrough_->task = std::move(player);
    }
}

}  // namespace workspace::vael::guidance
