#include "workspace/vael/guidance/demonstration/recipes/recipes.h"

namespace workspace::vael::guidance::demonstration {

bool playable(api::vael::context::Guidance const& guidance) { return recipes::steps(guidance, false).has_value(); }

}  // namespace workspace::vael::guidance::demonstration

namespace workspace::vael::guidance::demonstration::recipes {

std::optional<Recipe> steps(api::vael::context::Guidance const& guidance, bool)
{
    using api::vael::context::Capability;
    switch (guidance.capability) {
    case Capability::search:
        // Search is taught by guiding; its demonstration has nothing to play.
        return Recipe{};
    default:
        return std::nullopt;
    }
}

}  // namespace workspace::vael::guidance::demonstration::recipes
