/*
 * Opens a window whose root is a workspace built over the given connection and store. The first
 * call in an App also sets up the assets, theme, actions and keys; later calls skip this because
 * the theme is then already present. The workspace is created inside the window's update, since
 * creating it takes the window, and it becomes the root before it is given the keyboard.
 */
#include "examples/workspace_views/host.h"

#include "editor/init.h"
#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/window/window.h"
#include "workspace/init.h"
#include "workspace/search/palette.h"

namespace workspace_views {

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, workspace::connection::Connection connection,
                          workspace::local::LocalStore local)
{
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        // Fixed to light, so this window does not follow the desktop's preference as the one in
        // writing_page does.
        theme::init(theme::ThemePreference::Light, app);
        ui::register_actions();
        ui::init(app);
        editor::register_actions();
        editor::init(app);
        workspace::register_actions();
        workspace::init(app);
        app.set_global(workspace::search::ShowSearch{});
    }
    util::Result<vorn::AnyWindowHandle> made = gallery::open_window(app, bounds);
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    std::optional<vorn::Entity<workspace::Workspace>> workspace;
    (void)app.update_window_id<vorn::Window>(made->window_id(), [&](vorn::Window& window, vorn::App& app) {
        workspace = app.new_entity<workspace::Workspace>([&](vorn::Context<workspace::Workspace>& cx) {
            return workspace::Workspace::create(std::move(connection), std::move(local), window, cx);
        });
        window.set_title("Orlith");
        window.set_root(vorn::AnyView(*workspace));
        window.input()->focus(workspace->read(app).focus_handle(), app);
    });
    return Opened{*made, *workspace};
}

}  // namespace workspace_views
