// The signed-in workspace in a window of its own.

#include "examples/workspace_shell/workspace_window.h"

#include "examples/ui_gallery/gallery.h"
#include "examples/writing_page/host.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/leaving.h"
#include "workspace/writing_view/draft.h"

namespace workspace_window {

using workspace::Workspace;

namespace {

// No open view, or a view that has no draft yet, counts as nothing to lose. With a draft, every
// autosave status other than Saved counts as unsaved, so a failed save holds the window just as a
// pending one does.
bool holds_unsaved_edits(Workspace const& workspace, vorn::App& app)
{
    auto view = workspace.open_view();
    auto const* draft = view ? app.read_entity(*view).draft() : nullptr;
    return draft != nullptr && !std::holds_alternative<workspace::autosave::Saved>(draft->autosave.status);
}

}  // namespace

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, connection::Connection connection,
                          workspace::local::LocalStore local)
{
    writing_page::prepare(app);
    util::Result<vorn::AnyWindowHandle> made = gallery::open_window(app, bounds);
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    // Creating the workspace takes the window, so this field stays empty until the update below
    // fills it.
    Opened result{*made, {}};
    (void)app.update_window_id<vorn::Window>(made->window_id(), [&](vorn::Window& window, vorn::App& app) {
        window.set_title("Orlith");
        result.workspace = app.new_entity<Workspace>([&](vorn::Context<Workspace>& cx) {
            return Workspace::create(std::move(connection), std::move(local), window, cx);
        });
        auto workspace = result.workspace;
        auto handle = *made;
        // The second half of a held-back close. The handler finds the window again through its
        // handle, because it runs after this function has returned.
        app.subscribe<workspace::WorkspaceEvent>(workspace, [handle](vorn::Entity<Workspace> const&,
                                                                     workspace::WorkspaceEvent const& event, vorn::App& app) {
                if (event == workspace::WorkspaceEvent::Left) {
                    (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App&) { window.remove(); });
                }
            })
            .detach();
        // Returning true lets the close go ahead. With unsaved edits the answer is false and a
        // departure starts instead; the Left event then removes the window through the
        // subscription above, without which it would stay open.
        window.on_window_should_close(app, [workspace](vorn::Window& window, vorn::App& app) {
            if (!holds_unsaved_edits(app.read_entity(workspace), app)) {
                return true;
            }
            app.update_entity(workspace, [&](Workspace& w, vorn::Context<Workspace>& cx) {
                w.leave(workspace::Leaving::Depart{}, window, cx);
            });
            return false;
        });
        window.set_root(vorn::AnyView(result.workspace));
        window.input()->focus(app.read_entity(result.workspace).focus_handle(), app);
    });
    return result;
}

}  // namespace workspace_window
