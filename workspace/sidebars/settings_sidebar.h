#pragma once

#include <optional>

#include "workspace/leaving.h"
#include "workspace/navigation/history.h"

// The settings' sidebar: the way back to where the writer was, and one row per section.
namespace workspace::sidebars::settings {

// Where "Back to app" goes from `history`: the newest place before the settings that is not a
// settings place, else the library home.
navigation::Place back_to_app_target(navigation::History const& history);
// The move "Back to app" makes: the history's current place becomes that target, the lists stay as
// they are, and the leave to hand to the workspace. None, changing nothing, while a move may not
// start (the writer is being asked about unsaved changes).
std::optional<Leaving> back_to_app(navigation::History& history, Leaving const& pending);

}  // namespace workspace::sidebars::settings
