#pragma once

#include <optional>

#include "api/vael/context.h"
#include "workspace/vael/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration {

// Whether the companion can play the capability itself: it has a recipe for it.
bool playable(api::vael::context::Guidance const& guidance);

}  // namespace workspace::vael::guidance::demonstration

namespace workspace::vael::guidance::demonstration::recipes {

// The recipe of a walkthrough's guidance, built afresh; none for a capability whose recipe is
// not written, which the companion then guides instead of playing.
std::optional<Recipe> steps(api::vael::context::Guidance const& guidance, bool in_project);

// Readies the window for the demonstration: no import under way, the import and export windows
// of other features closed, and the project's page open for the features that work on one.
Acted prepare(Flow flow, api::vael::context::Capability capability);

}  // namespace workspace::vael::guidance::demonstration::recipes
