#include "workspace/shell/frame.h"
#include "workspace/shell/nav_row.h"
#include "workspace/workspace.h"

// What the frame shows in the places of the library's and the settings' own sidebars until those
// are drawn: the bare sidebars the frame draws for a place without its view.
// Each function here goes once its folder defines it.
namespace workspace {

vorn::AnyElement Workspace::render_library_sidebar(vorn::Window&, vorn::Context<Workspace>&)
{
    shell::NavRow library("library", "Library", ui::icon::IconName::Library);
    library.selected = true;
    return vorn::into_any_element(shell::sidebar_frame().p_x(vorn::rems(0.625f)).child(std::move(library)));
}

vorn::AnyElement Workspace::render_project_nav(library::ProjectId const&, vorn::Window&, vorn::Context<Workspace>&)
{
    return vorn::into_any_element(shell::sidebar_frame().id("project-nav"));
}

vorn::AnyElement Workspace::render_settings_sidebar(vorn::Window&, vorn::Context<Workspace>&)
{
    return vorn::into_any_element(shell::sidebar_frame().id("settings-sections"));
}

void Workspace::show_settings_section(std::uint8_t section, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (auto* settings = std::get_if<Place::Settings>(&history_.current.value)) {
        // Switched in place: no history entry and nothing to leave.
        settings->section = section;
        cx.notify();
        return;
    }
    navigate(Place::Settings{section}, window, cx);
}

}  // namespace workspace
