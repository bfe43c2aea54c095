// Opening a project's menu from the library home.

#include "workspace/home/project_menu.h"

#include "workspace/menus/menus.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace::home {

std::optional<api::projects::ProjectId> open_project_menu_of(Workspace const& workspace)
{
    if (auto const* owner = workspace.menu_owner()) {
        if (auto const* project = owner->as<menus::MenuOwner::Project>()) {
            return project->project;
        }
    }
    return std::nullopt;
}

void open_project_menu(Workspace& workspace, api::projects::ProjectId const& project, std::optional<vorn::Point<vorn::Pixels>> at,
                       vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!at) {
        workspace.project_menu_button(project, window, cx);
        return;
    }
    workspace.open_project_menu(project, ui::menu_slot::Placement::at(*at), window, cx);
    // A menu opened at the pointer grows from the pointer, its top left corner.
    if (auto& open = workspace.menu_slot().open; open && open->owner == menus::MenuOwner{menus::MenuOwner::Project{project}}) {
        auto entrance = menus::project_menu_entrance;
        entrance.origin = ui::motion::Origin::TopLeft;
        open->motion = entrance;
    }
}

}  // namespace workspace::home
