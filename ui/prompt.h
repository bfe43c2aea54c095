#pragma once

#include "vorn/elements/fallback_prompt.h"

// The prompts and notices a window draws itself (a question before something is lost, the About
// box, a notice after a command) in the theme's colours, so that they follow the colour scheme.
namespace ui::prompt {

// The theme's dialog colours; the framework's own while no theme is set.
vorn::PromptColors colors(vorn::App const& app);

// Makes the themed prompt the windows' fallback.
void init(vorn::App& app);

}  // namespace ui::prompt
