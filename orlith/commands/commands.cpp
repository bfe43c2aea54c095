// The application's own commands.

#include "orlith/commands/commands.h"

#include "orlith/main_window/main_window.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"

namespace orlith::commands {

namespace {

constexpr char const* target = "orlith::commands";

// The desktop has no application-wide hiding: these exist for the menus and key bindings, and say
// so in the log.
void unavailable(std::string_view command) { util::log::info(target, "{} has no counterpart on this desktop", command); }

void close_main_windows(vorn::App& app)
{
    for (auto const& handle : app.windows()) {
        auto closed = app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App& app) -> util::Result<void> {
            auto const* root = window.root();
            if (!root) {
                return util::fail("the window has no root view");
            }
            if (root->entity().entity_type() != vorn::TypeId::of<main_window::MainWindow>()) {
                return {};
            }
            vorn::Entity<main_window::MainWindow> main(root->entity());
            app.update_entity(main, [&](main_window::MainWindow& view, vorn::Context<main_window::MainWindow>& cx) {
                view.close(window, cx);
            });
            return {};
        });
        util::Result<void> const outcome = closed ? std::move(*closed) : std::unexpected(std::move(closed.error()));
        if (!outcome) {
            util::log::debug(target, "a window closed while quitting: {}", outcome.error().chain_text());
        }
    }
}

}  // namespace

void register_actions()
{
    vorn::register_actions<Quit, CloseWindow, Hide, HideOthers, ShowAll, Minimize, Zoom, ToggleFullScreen, About, OpenHelp,
                           ContactSupport>();
}

void quit(vorn::App& app) { app.defer([](vorn::App& app) { close_main_windows(app); }); }

void init(vorn::App& app)
{
    app.on_action<Quit>([](Quit const&, vorn::App& app) { quit(app); });
    app.on_action<Hide>([](Hide const&, vorn::App&) { unavailable("Hide"); });
    app.on_action<HideOthers>([](HideOthers const&, vorn::App&) { unavailable("Hide Others"); });
    app.on_action<ShowAll>([](ShowAll const&, vorn::App&) { unavailable("Show All"); });
    app.on_action<OpenHelp>([](OpenHelp const&, vorn::App& app) { app.platform().open_url(help_address); });
    app.on_action<ContactSupport>([](ContactSupport const&, vorn::App& app) { app.platform().open_url(support_address); });
    // Without a context, so they apply everywhere; "cmd" is the Super key here.
    app.bind_keys({
        vorn::KeyBinding::make("secondary-q", Quit{}),
        vorn::KeyBinding::make("secondary-w", CloseWindow{}),
        vorn::KeyBinding::make("cmd-h", Hide{}),
        vorn::KeyBinding::make("alt-cmd-h", HideOthers{}),
        vorn::KeyBinding::make("cmd-m", Minimize{}),
    });
}

}  // namespace orlith::commands
