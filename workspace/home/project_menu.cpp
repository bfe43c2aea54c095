#include "workspace/home/project_menu.h"

#include "util/log.h"
#include "workspace/workspace.h"

namespace workspace::home {

// The workspace's menu host is not part of this build yet: no project's menu is ever open, and a
// request to open one is only noted.
std::optional<api::projects::ProjectId> open_project_menu_of(Workspace const&) { return std::nullopt; }

void open_project_menu(Workspace&, api::projects::ProjectId const& project, std::optional<vorn::Point<vorn::Pixels>>, vorn::Window&,
                       vorn::Context<Workspace>&)
{
    util::log::debug("workspace::home", "the menu of project {} has no host to open in", project);
}

}  // namespace workspace::home
