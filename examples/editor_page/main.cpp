// One page open in the editor on the desktop, for screenshots and trials.
//
//   editor_page [--dark] [--quit-after SECONDS]

#include <cstdlib>
#include <string_view>

#include "editor/init.h"
#include "examples/editor_page/page.h"
#include "theme/theme.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn_linux/linux_platform.h"

// Opens the sample page in one editor window and keeps the application running until that window
// closes or an optional timer quits it. Arguments are read first, and the startup callback then
// opens the page, applies the theme choice and sets the timer, in that order. Without a platform
// connection the process ends with status 1.
int main(int argc, char** argv)
{
    util::log::init();
    bool dark = false;
    std::optional<double> quit_after;
    for (int i = 1; i < argc; ++i) {
        std::string_view const arg = argv[i];
        if (arg == "--dark") {
            dark = true;
        } else if (arg == "--quit-after" && i + 1 < argc) {
            quit_after = std::atof(argv[++i]);
        }
    }
    editor::register_actions();
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return 1;
    }
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        auto opened = editor_page::open(app, {{vorn::px(40), vorn::px(40)}, {vorn::px(900), vorn::px(700)}},
                                        editor_page::sample_page());
        if (!opened) {
            util::fatal(fmt::format("the page did not open: {}", opened.error().chain_text()));
        }
        // Must follow open, which initialises the theme with the System preference.
        if (dark) {
            theme::set_preference(theme::ThemePreference::Dark, app);
        }
        app.set_quit_on_last_window_closed(true);
        if (quit_after) {
            auto dispatcher = platform->dispatcher();
            // Goes through double seconds so that fractions count: "1.5" waits a second and a
            // half. The callback keeps its own shared pointer to the platform.
            dispatcher->dispatch_after(std::chrono::duration_cast<vorn::Duration>(std::chrono::duration<double>(*quit_after)),
                                       vorn::Runnable::from_fn([platform] { platform->quit(); }, dispatcher->now()));
        }
    });
    return 0;
}
