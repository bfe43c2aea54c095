#pragma once

// The sidebar inside a project: the way back to the library, the canvas and a new page, the
// project's title (pressed, it turns into the rename field) with its actions, the notes of a failed
// rename or page list, and the pages. It keeps nothing between frames: every frame rebuilds it
// from the library and the workspace.

#include <string_view>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace workspace::project_nav {

// A one-line note under the project's header, in the failure colour.
vorn::Div sidebar_note(vorn::ElementId id, util::SharedString message, vorn::App& app);

}  // namespace workspace::project_nav
