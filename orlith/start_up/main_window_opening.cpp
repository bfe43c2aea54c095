#include "orlith/start_up/main_window_opening.h"

#include "orlith/main_window/main_window.h"
#include "orlith/zoom/zoom.h"
#include "theme/theme.h"
#include "util/log.h"
#include "vorn/platform/display.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/window_options.h"
#include "vorn/window/window.h"

namespace orlith {

namespace {

constexpr float default_width = 1280.0f;
constexpr float default_height = 900.0f;

// Centred in the main display's visible area. A kept place joins here (window placement).
vorn::WindowOptions window_options(std::string const& identity, vorn::App& app)
{
    std::optional<vorn::Bounds<vorn::Pixels>> area;
    if (auto display = app.platform().primary_display()) {
        area = display->visible_bounds();
    }
    vorn::WindowOptions options;
    options.window_bounds =
        vorn::WindowBounds::windowed(vorn::centered_on(area, {vorn::px(default_width), vorn::px(default_height)}));
    options.window_min_size = vorn::Size<vorn::Pixels>{vorn::px(960.0f), vorn::px(720.0f)};
    options.app_id = identity;
    // Linux draws no translucent sidebar behind the window: it is always opaque.
    options.window_background = vorn::WindowBackgroundAppearance::Opaque;
    return options;
}

}  // namespace

bool open_main_window(main_window::Started started, std::string const& identity, vorn::App& app)
{
    vorn::WindowOptions const options = window_options(identity, app);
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
        window.set_rem_size(vorn::px(zoom::rem_size(app.global<zoom::Zoom>().index)));
        window.set_title("Orlith");
        auto main = app.new_entity<main_window::MainWindow>([&](vorn::Context<main_window::MainWindow>& cx) {
            return main_window::MainWindow(std::move(started.services), window, cx);
        });
        auto appearance = theme::follow_system_appearance(window, app);
        app.update_entity(main, [&](main_window::MainWindow& view, vorn::Context<main_window::MainWindow>&) {
            view.hold_appearance(std::move(appearance));
        });
        window.on_window_should_close(app, [weak = main.downgrade()](vorn::Window& window, vorn::App& app) {
            auto answer = weak.update(app, [&](main_window::MainWindow& main, vorn::Context<main_window::MainWindow>& cx) {
                return main.should_close(window, cx);
            });
            return answer.value_or(true);
        });
        window.set_root(vorn::AnyView(main));
        window.draw_and_present(app);
    });
    return true;
}

bool bring_main_window_forward(vorn::App& app, std::optional<deep_link::Callback> link)
{
    for (auto const& handle : app.windows()) {
        bool found = false;
        (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App& app) {
            auto const* root = window.root();
            if (!root || root->entity().entity_type() != vorn::TypeId::of<main_window::MainWindow>()) {
                return;
            }
            auto main = std::optional(vorn::Entity<main_window::MainWindow>(root->entity()));
            found = true;
            if (auto* platform_window = window.platform_window()) {
                platform_window->activate();
            }
            if (link) {
                app.update_entity(*main, [&](main_window::MainWindow& view, vorn::Context<main_window::MainWindow>& cx) {
                    view.open_link(std::move(link->ticket), std::move(link->state), window, cx);
                });
            }
        });
        if (found) {
            return true;
        }
    }
    return false;
}

}  // namespace orlith
