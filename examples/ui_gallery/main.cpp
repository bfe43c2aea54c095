// The UI kit's gallery on the desktop: every kit component in its states, light and dark.
//
//   ui_gallery [--dark] [--reduced-motion] [--quit-after SECONDS]

#include <cstdlib>
#include <string_view>

#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn/window/window.h"
#include "vorn_linux/linux_platform.h"

// Reads the flags, registers the gallery's actions, connects to the Linux platform and hands the
// application a start callback. That callback opens the window, applies the flags to it and, if
// asked, schedules the quit. Arguments that match no flag are skipped. The exit status is 1
// without a platform connection and 0 once `run` has returned.
int main(int argc, char** argv)
{
    util::log::init();
    bool dark = false;
    bool reduced_motion = false;
    std::optional<double> quit_after;
    for (int i = 1; i < argc; ++i) {
        std::string_view const arg = argv[i];
        if (arg == "--dark") {
            dark = true;
        } else if (arg == "--reduced-motion") {
            reduced_motion = true;
        } else if (arg == "--quit-after" && i + 1 < argc) {
            // `--quit-after 2.5` gives 2.5, and the extra step of `i` keeps the value from being
            // read as a flag. As the last argument, with no value behind it, the flag is ignored.
            quit_after = std::atof(argv[++i]);
        }
    }
    gallery::register_actions();
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return 1;
    }
    // Declared outside the callback that assigns it, so that it lasts as long as `main` and not
    // just until the window is open.
    vorn::Subscription following;
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        app.reduced_motion = reduced_motion;
        auto opened = gallery::open(app, {{vorn::px(40), vorn::px(40)}, {vorn::px(1000), vorn::px(760)}});
        if (!opened) {
            util::fatal(fmt::format("the gallery did not open: {}", opened.error().chain_text()));
        }
        if (dark) {
            theme::set_preference(theme::ThemePreference::Dark, app);
        }
        (void)app.update_window_id<vorn::Window>(opened->window.window_id(), [&](vorn::Window& window, vorn::App& app) {
            following = theme::follow_system_appearance(window, app);
        });
        app.set_quit_on_last_window_closed(true);
        if (quit_after) {
            auto dispatcher = platform->dispatcher();
            dispatcher->dispatch_after(std::chrono::duration_cast<vorn::Duration>(std::chrono::duration<double>(*quit_after)),
                                       vorn::Runnable::from_fn([platform] { platform->quit(); }, dispatcher->now()));
        }
    });
    return 0;
}
