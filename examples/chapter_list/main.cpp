// A manuscript's chapters in one window, a row of the UI kit's controls each.
//
//   chapter_list [--chapters N]  (100 when not given)

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "examples/chapter_list/chapter_list.h"
#include "examples/ui_gallery/gallery.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn/window/window.h"
#include "vorn_linux/linux_platform.h"

// Reads an optional chapter count, then runs an application whose startup callback opens one
// window and makes a ChapterList of that many rows its root view. The gallery's actions are
// registered before the platform is made, and gallery::prepare runs on the app before the window
// opens. Without a platform connection the process ends with status 1.
int main(int argc, char** argv)
{
    util::log::init();
    std::size_t chapters = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--chapters" && i + 1 < argc) {
            // atoi gives 0 for text that is no number, and max lifts zero and negatives to 1
            // before the unsigned cast: "-5" gives one chapter, not a huge count.
            chapters = std::size_t(std::max(1, std::atoi(argv[++i])));
        }
    }
    gallery::register_actions();
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return 1;
    }
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        gallery::prepare(app);
        auto opened = gallery::open_window(app, {{vorn::px(40), vorn::px(40)}, {vorn::px(900), vorn::px(760)}});
        if (!opened) {
            util::fatal(fmt::format("the chapter list did not open: {}", opened.error().chain_text()));
        }
        auto list = app.new_entity<chapter_list::ChapterList>([&](vorn::Context<chapter_list::ChapterList>& cx) { return chapter_list::ChapterList(chapters, cx); });
        (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App&) {
            window.set_title("Chapters");
            window.set_root(vorn::AnyView(list));
        });
        app.set_quit_on_last_window_closed(true);
    });
    return 0;
}
