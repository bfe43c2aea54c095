#pragma once

// The Caret recipe: the caret placed at the end of a real paragraph, the Caret menu opened, one
// continuation asked for once, and its preview's Accept pointed at. Nothing is accepted.

#include <optional>
#include <string>

#include "companion/guidance/demonstration/step.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {

// `variant` names the continuation as `normalised` writes its label; without one the first
// offered is asked for.
Recipe caret(std::optional<std::string> variant);

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
