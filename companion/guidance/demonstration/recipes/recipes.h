#pragma once

#include <optional>
#include <string>
#include <utility>

#include "api/vael/context.h"
#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration {

// Whether the companion can play the capability itself: it has a recipe for it.
bool playable(api::vael::context::Guidance const& guidance);

}  // namespace workspace::vael::guidance::demonstration

namespace workspace::vael::guidance::demonstration::recipes {

// The recipe of a walkthrough's guidance, built afresh; none for a capability outside the table,
// which the companion then guides instead of playing.
std::optional<Recipe> steps(api::vael::context::Guidance const& guidance, bool in_project);

// The one Voice & Style control a variant names, with its caption: the first feature (Caret,
// then Dari Vuzar) whose key it is, whole or followed by `_style` or `_instructions`.
std::optional<std::pair<std::string, std::string>> voice_style_control(std::optional<std::string> const& variant);

// Readies the window for the demonstration: no import under way, the import and export windows
// of other features closed, and the project's page open for the features that work on one.
Acted prepare(Flow flow, api::vael::context::Capability capability);

}  // namespace workspace::vael::guidance::demonstration::recipes
