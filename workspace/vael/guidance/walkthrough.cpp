// Beginning a walkthrough.

#include "workspace/vael/guidance/walkthrough.h"

#include <fmt/format.h>

#include "workspace/vael/guidance/titles.h"

namespace workspace::vael::guidance {

namespace {
using api::vael::context::Capability;
}  // namespace

// Step 2 of 5 of a walkthrough titled "Canvas" reads "Vael · 2 of 5 · Canvas".
std::string Presented::label() const
{
    return fmt::format("Vael · {} of {} · {}", step, steps, title.view());
}

Walkthrough begin(api::vael::context::Guidance guidance, bool demonstrates, demonstration::Fence fence,
                  std::optional<api::projects::ProjectId> project)
{
    // The guidance is copied here and moved only afterwards, so the walkthrough and its
    // demonstration each hold a full one; moving it here would leave the demonstration an emptied
    // guidance.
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
    // A capability that works off the page can be demonstrated at any page size; one on the page
    // needs a page that is not compact.
    return !on_the_page(guidance.capability) || !compact_page;
}

}  // namespace workspace::vael::guidance
