#pragma once

#include <optional>
#include <span>

#include "assist/checks/issues.h"
#include "assist/checks/outcomes.h"

namespace assist::checks::score {

// The writing-quality score out of 100: given only when all five checks completed for the page's
// current text with no notice and no run under way; each open issue costs its severity's weight,
// at most 70 in all.
std::optional<unsigned> score(std::span<outcomes::Outcome const> outcomes, bool notice, bool running, bool current,
                              issues::Issues const& issues);

}  // namespace assist::checks::score
