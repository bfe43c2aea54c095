// The program's entry: owning the deployment, then the platform, the application and its start.

#include <utility>

#include "orlith/arena_trim.h"
#include "orlith/commands/commands.h"
#include "orlith/handlers.h"
#include "orlith/run.h"
#include "orlith/serve.h"
#include "orlith/start_up/start_up.h"
#include "ui/icon/assets.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn/elements/file_panel.h"
#include "vorn/text/text_system.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/text/carried_fonts.h"

namespace {

// Once this process owns its deployment: the X11 platform and the application, with the handlers
// of links opened later and of a reopen, then the initialisation inside the event loop.
util::Result<void> run_application(orlith::Started started)
{
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return util::fail("the display could not be reached");
    }
    auto const sender = started.sender;
    auto const protocol = started.configuration.protocol;
    platform->on_open_urls([sender, protocol](std::vector<std::string> links) {
        orlith::offer_opened_links(sender, protocol, links);
    });
    vorn::Application::with_platform(platform)
        .on_reopen([sender](vorn::App&) { orlith::offer_reopen(sender); })
        .run([started = std::move(started), platform](vorn::App& app) mutable {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            // Without a desktop portal the open and save panels are drawn in the window.
            platform->set_fallback_file_panels(vorn::fallback_file_panels(app));
            // The faces the application carries join the desktop's, so that it looks the same
            // everywhere.
            if (app.text_system()) {
                if (auto added = app.text_system()->add_fonts(vorn_linux::carried_font_data()); !added) {
                    util::log::error("orlith", "the carried faces did not load: {}", added.error().chain_text());
                }
            }
            orlith::initialize(std::move(started), app);
            // SIGINT and SIGTERM quit as the Quit command does, so the open page saves (or its
            // edits stay kept on this computer) first; a second one ends the run at once.
            platform->on_quit_signal([platform = platform.get(), cx = app.to_async(), asked = false]() mutable {
                if (std::exchange(asked, true) || !cx.update([](vorn::App& app) { orlith::commands::quit(app); })) {
                    platform->quit();
                }
            });
        });
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so that the stop signals reach only the activation loop and every
    // thread allocates from the bounded arenas.
    orlith::block_stop_signals();
    orlith::arena_trim::limit_arenas();
    return orlith::main(argc, argv, run_application);
}
