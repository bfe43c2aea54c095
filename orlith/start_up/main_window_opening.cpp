// Opening the main window and bringing it forward.

#include "orlith/start_up/main_window_opening.h"

#include "orlith/main_window/main_window.h"
#include "orlith/window_placement/window_placement.h"
#include "orlith/zoom/zoom.h"
#include "theme/theme.h"
#include "util/log.h"
#include "vorn/platform/display.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/window_options.h"
#include "vorn/window/window.h"

namespace orlith {

namespace {

// Opens the main window, and later finds it, activates it or hands it a link. open_main_window
// turns the kept placement into options, opens the window, then fills it within a single update.
// The later functions hold no pointer to the window: each reaches it by id through the app, and
// main_window_handle and open_link recognise it by the entity type of its root view. A window that
// has gone shows up as an empty, false or failed result, which callers have to handle.
vorn::WindowOptions window_options(std::optional<storage::WindowPlacement> const& kept, std::string const& identity, vorn::App& app)
{
    window_placement::Opening const opening =
        window_placement::choose(kept, app.platform().displays(), app.platform().primary_display());
    vorn::WindowOptions options;
    options.window_bounds = opening.bounds;
    options.display_id = opening.display;
    options.window_min_size =
        vorn::Size<vorn::Pixels>{vorn::px(window_placement::min_width), vorn::px(window_placement::min_height)};
    options.app_id = identity;
    // Linux draws no translucent sidebar behind the window: it is always opaque.
    options.window_background = vorn::WindowBackgroundAppearance::Opaque;
    return options;
}

}  // namespace

bool open_main_window(main_window::Started started, std::string const& identity, vorn::App& app)
{
    vorn::WindowOptions const options = window_options(started.kept.placement, identity, app);
    auto opened = app.try_add_window(vorn::TypeId::of<vorn::Window>(),
                                     [&](vorn::AnyWindowHandle h, vorn::App& app) -> util::Result<std::unique_ptr<vorn::WindowBase>> {
                                         return vorn::Window::open(h, options, app);
                                     });
    if (!opened) {
        util::log::error("orlith", "the main window could not open: {:#}", opened.error());
        app.platform().quit();
        return false;
    }
    (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        // Set before the view is built and drawn, so the first frame already has the current zoom.
        // The Zoom global has to be in place by now.
        window.set_rem_size(vorn::px(zoom::rem_size(app.global<zoom::Zoom>().index)));
        window.set_title("Orlith");
        auto main = app.new_entity<main_window::MainWindow>([&](vorn::Context<main_window::MainWindow>& cx) {
            return main_window::MainWindow(std::move(started.services), window, cx);
        });
        auto strip = app.new_entity<ui::title_bar::TitleBarStrip>([](vorn::Context<ui::title_bar::TitleBarStrip>&) {
            return ui::title_bar::TitleBarStrip{};
        });
        auto appearance = theme::follow_system_appearance(window, app);
        // The view takes over both the appearance result and the title bar strip; the locals are
        // spent after this.
        app.update_entity(main, [&](main_window::MainWindow& view, vorn::Context<main_window::MainWindow>&) {
            view.hold_appearance(std::move(appearance));
            view.set_title_bar(std::move(strip));
        });
        // The hook holds the view weakly, so it does not keep the view alive. Once the view is
        // gone the update gives no value, and the fallback of true lets the window close.
        window.on_window_should_close(app, [weak = main.downgrade()](vorn::Window& window, vorn::App& app) {
            auto answer = weak.update(app, [&](main_window::MainWindow& main, vorn::Context<main_window::MainWindow>& cx) {
                return main.should_close(window, cx);
            });
            return answer.value_or(true);
        });
        // The root has to be set before the first drawing, and main_window_handle cannot find this
        // window until it is.
        window.set_root(vorn::AnyView(main));
        window.draw_and_present(app);
    });
    return true;
}

std::optional<vorn::AnyWindowHandle> main_window_handle(vorn::App& app)
{
    for (auto const& handle : app.windows()) {
        // A window that cannot be updated counts as not being the main one, so the search moves on
        // to the next handle.
        bool const main = app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App&) {
                              auto const* root = window.root();
                              return root != nullptr && root->entity().entity_type() == vorn::TypeId::of<main_window::MainWindow>();
                          }).value_or(false);
        if (main) {
            return handle;
        }
    }
    return std::nullopt;
}

bool activate_main_window(vorn::AnyWindowHandle window, vorn::App& app)
{
    // The result says whether the window could be reached: it is true even when there is no
    // platform window to activate.
    return app.update_window_id<vorn::Window>(window.window_id(), [](vorn::Window& window, vorn::App&) {
                  if (auto* platform_window = window.platform_window()) {
                      platform_window->activate();
                  }
              })
        .has_value();
}

util::Result<void> open_link(vorn::AnyWindowHandle window, deep_link::Callback link, vorn::App& app)
{
    // Stays false unless the innermost update runs, so a missing window, a missing root and a root
    // of another type all end in the same error.
    bool opened = false;
    (void)app.update_window_id<vorn::Window>(window.window_id(), [&](vorn::Window& window, vorn::App& app) {
        auto const* root = window.root();
        if (root == nullptr || root->entity().entity_type() != vorn::TypeId::of<main_window::MainWindow>()) {
            return;
        }
        // The type check above is what permits this typed handle to be made from the root's
        // untyped entity.
        auto main = vorn::Entity<main_window::MainWindow>(root->entity());
        opened = app.update_entity(main, [&](main_window::MainWindow& view, vorn::Context<main_window::MainWindow>& cx) {
            view.open_link(std::move(link.ticket), std::move(link.state), window, cx);
            return true;
        });
    });
    if (!opened) {
        return util::fail("window not found");
    }
    return {};
}

}  // namespace orlith
