// Opening a window over the platform.

#include "util/try.h"
#include "vorn/app/app.h"
#include "vorn/app/system_window_tabs.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/window_options.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

// The active window's bounds, read in an update of it; none when no window is active or it
// cannot be read (it is gone, or it is the one being updated further up).
std::optional<WindowBounds> active_window_bounds(App& app)
{
    std::optional<AnyWindowHandle> active = app.platform().active_window();
    if (!active) {
        return std::nullopt;
    }
    util::Result<std::optional<WindowBounds>> read = app.update_window_id<Window>(
        active->window_id(), [](Window& window, App&) -> std::optional<WindowBounds> {
            PlatformWindow* platform = window.platform_window();
            return platform ? std::optional(platform->window_bounds()) : std::nullopt;
        });
    // Two layers fold into one here: a failed update gives none, and so does a window that was
    // reached but has no platform window.
    return read ? *read : std::nullopt;
}

}  // namespace

// Fills in missing bounds, opens the platform window, wraps it in a `Window` and maps it last.
// `options` is taken by value, so the bounds chosen here do not reach the caller's copy.
util::Result<std::unique_ptr<Window>> Window::open(AnyWindowHandle handle, WindowOptions options, App& app)
{
    std::optional<std::string> title;
    if (options.titlebar && options.titlebar->title) {
        title = std::string(options.titlebar->title->view());
    }
    if (!options.window_bounds) {
        std::shared_ptr<PlatformDisplay> display =
            options.display_id ? app.find_display(*options.display_id) : app.platform().primary_display();
        // `display` may be null here. From this point `window_bounds` holds a value, which the
        // checks on its kind below rely on.
        options.window_bounds = cascade_window_bounds(active_window_bounds(app), display.get());
    }

    util::Result<std::shared_ptr<PlatformWindow>> opened = app.platform().open_window(handle, options);
    ORLITH_TRY(opened);
    std::shared_ptr<PlatformWindow> platform_window = std::move(*opened);

    // Opening a window can turn the shared flag on but never off: once it is true, a new window
    // without a visible tab bar leaves it true. Without the global, nothing is written.
    if (SystemWindowTabController const* tabs = app.try_global<SystemWindowTabController>(); tabs && !tabs->tab_bar_visible) {
        app.global_mut<SystemWindowTabController>().tab_bar_visible = platform_window->tab_bar_visible();
    }
    platform_window->set_background_appearance(options.window_background);
    if (options.window_bounds->kind == WindowBounds::Kind::Maximized) {
        platform_window->zoom();
    } else if (options.window_bounds->kind == WindowBounds::Kind::Fullscreen) {
        platform_window->toggle_fullscreen();
    }

    // The pointer is copied rather than moved, because the app id and the mapping below still use
    // it.
    auto window = std::make_unique<Window>(handle, app, platform_window, options.idle_frame_interval, std::move(title));
    if (options.kind == WindowKind::Overlay) {
        window->input()->start_input_region();
    }
    if (options.app_id) {
        platform_window->set_app_id(*options.app_id);
    }
    // By now the platform callbacks are registered and the app id and overlay input region are
    // set. If mapping fails, the new `Window` is destroyed on return and the caller gets only the
    // error.
    if (util::Result<void> mapped = platform_window->map_window(); !mapped) {
        return std::unexpected(std::move(mapped.error()));
    }
    return window;
}

}  // namespace vorn
