#pragma once

#include <optional>

#include "api/ids.h"
#include "vorn/app/app.h"
#include "vorn/geometry/geometry.h"

namespace workspace {
class Workspace;
}

// Where the library home meets the workspace's one popup: which project's menu holds it, and the
// opening of a project's menu from a card or row.
namespace workspace::home {

// The project whose menu is open, if the open popup is a project's menu.
std::optional<api::projects::ProjectId> open_project_menu_of(Workspace const& workspace);

// Opens the project's menu at `at` (a secondary press) or below its row's menu button (none), with
// the entrance the home's menus arrive with.
void open_project_menu(Workspace& workspace, api::projects::ProjectId const& project, std::optional<vorn::Point<vorn::Pixels>> at,
                       vorn::Window& window, vorn::Context<Workspace>& cx);

}  // namespace workspace::home
