// The application's start inside the event loop.

#include "orlith/start_up/start_up.h"

#include "api/bridge/on_main.h"
#include "editor/init.h"
#include "editor/spellcheck.h"
#include "editor/appearance.h"
#include "orlith/appliers/appliers.h"
#include "orlith/arena_trim.h"
#include "orlith/commands/commands.h"
#include "computer/desktop/open_apps.h"
#include "orlith/log_target.h"
#include "orlith/menus/menus.h"
#include "orlith/deep_link.h"
#include "orlith/main_window/services.h"
#include "orlith/start_up/activations.h"
#include "orlith/start_up/main_window_opening.h"
#include "orlith/ticket_ring.h"
#include "orlith/zoom/zoom.h"
#include "runtime/channel.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "util/log.h"
#include "vorn/platform/platform.h"
#include "vorn_linux/credentials/secret_service.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/home/local_offset.h"
#include "workspace/init.h"
#include "workspace/search/palette.h"
#include "workspace/settings/support.h"
#include "workspace/vael/apps/app_use.h"
#include "workspace/vael/globals.h"

namespace orlith {

namespace {

// Brings the application up in two stages. initialize sets the globals, the components and their
// actions in place, then has the services built on the background executor and spawns a second
// task that waits for them. That task, start_in_foreground, applies the kept look, opens the main
// window and from then on serves activations on the main thread. It ends when a false comes
// through the wake channel or the channel gives nothing more.
vorn::Task<void> start_in_foreground(vorn::Task<main_window::Started> background, instance::ActivationReceiver receiver,
                                     std::string identity, deep_link::Protocol protocol, vorn::AsyncApp cx)
{
    // Suspends without holding up the event loop while the services are built. An activation
    // accepted meanwhile stays in the queue until the first drain below.
    main_window::Started started = co_await std::move(background);
    // The queue's producers run on other threads; each accepted offer wakes this task through a
    // channel of its own, and the task then drains the queue on the main thread.
    // Quitting ends the task too (false): it holds the application, which would otherwise never be
    // let go.
    auto [wake, woken] = runtime::unbounded<bool>();
    // The waker only sends a token and touches no application state, because it is called on the
    // producers' threads. Activations queued before this line woke nobody, yet they are served:
    // the loop drains once before it first waits.
    receiver.set_waker([wake] { wake.send(true); });
    bool opened = false;
    (void)cx.update([&](vorn::App& app) {
        // A spell checker that failed to load is only a warning; the start goes on without the
        // global.
        if (started.spell_checker) {
            app.set_global(editor::spellcheck::SpellChecker{std::move(*started.spell_checker)});
        } else {
            util::log::warn(log_target, "spelling is not checked: {}", started.spell_checker.error().message());
        }
        app.on_app_quit([wake](vorn::App&) {
               wake.send(false);
               // The quit callback has to return a task, and this one is finished as soon as it
               // runs. The lambda captures nothing, so its coroutine does not depend on the lambda
               // object outliving the call.
               return []() -> vorn::Task<void> { co_return; }();
           })
            .detach();
        // If the services failed, a closed store takes their place, so the look is still applied
        // and its handlers are still set up, with nowhere to write. It is taken out here because
        // started is moved into the window's opening further down.
        workspace::local::LocalStore const store =
            started.services ? started.services->store
                             : workspace::local::LocalStore::closed(util::SharedString("the services did not start"));
        theme::set_preference(started.kept.theme, app);
        theme_choice::init(app, store);
        theme::set_translucent_sidebar(started.kept.translucent_sidebar, app);
        translucent_sidebar::init(app, store);
        zoom::init(app, store, started.kept.zoom.value_or(default_zoom_index));
        // Set before follow begins to watch: a change of this global makes follow write the
        // appearance settings, so in the other order the kept values would be written straight
        // back.
        if (started.kept.appearance) {
            app.set_global(appearance::of_kept(*started.kept.appearance));
        }
        appearance::follow(app, store);
        opened = open_main_window(std::move(started), identity, app);
        app.platform().activate(true);
    });
    wake.close();
    // Lives outside the loop, so all activations of the run are served against the same ring.
    TicketRing ring;
    for (;;) {
        (void)cx.update([&](vorn::App& app) {
            // Tokens and activations are not paired. If three offers arrive before the task runs,
            // the first token's drain serves all three, and the other two tokens find the queue
            // empty and lead back to waiting.
            while (auto activation = receiver.try_receive()) {
                serve(*activation, protocol, ring, app);
            }
        });
        auto const woke = co_await woken.recv();
        if (!woke || !*woke) {
            break;
        }
    }
    // The waker holds a sender of the wake channel; clearing it lets that go and leaves later
    // offers nobody to wake.
    receiver.set_waker(nullptr);
    (void)opened;
}

// The computer-use driver lies beside this executable; its home is in the data folder.
computer::apps::Bundle bundled_driver(deployment::configuration::Configuration const& configuration)
{
    std::error_code error;
    // The kernel's link to the running binary, read with the overload that reports through error
    // instead of throwing. A failed read gives an empty path and does not stop the start.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return {.executable = error ? std::filesystem::path() : std::move(executable),
            .data_dir = configuration.data_dir,
            .identifier = configuration.identifier};
}

}  // namespace

// Returns without waiting for the services or the window. started is taken by value because its
// configuration and its receiver are moved into the two tasks spawned at the end.
void initialize(Started started, vorn::App& app)
{
    auto& configuration = started.configuration;
    // Copied now, since configuration is only a reference into started and is moved into the
    // background task before the foreground task is given its identity and protocol.
    std::string identity = configuration.identifier;
    deep_link::Protocol const protocol = configuration.protocol;
    app.platform().set_app_identity(configuration.identifier, "Orlith");
    // Holds only until the kept preference is known; start_in_foreground replaces it before the
    // window opens.
    theme::init(theme::ThemePreference::System, app);
    api::IoRuntime runtime = api::IoRuntime::start(2);
    app.set_global(api::GlobalRuntime{runtime});
    app.set_global(workspace::home::LocalOffset{started.offset.hours, started.offset.minutes, started.offset.seconds});
    app.set_global(workspace::vael::computer::OpenApps{computer::open::open_apps});
    app.set_global(workspace::vael::computer_use::AskForComputerUse{});
    app.set_global(workspace::vael::apps::BundledDriver{bundled_driver(configuration)});
    ui::init(app);
    editor::init(app);
    workspace::init(app);
    app.set_global(workspace::settings::support::Addresses{configuration.support_email, std::string(configuration.privacy_url.text())});
    app.set_global(workspace::chat::markdown::images::AllowedHosts{configuration.answer_image_hosts});
    // The global is set only when the feature is on. With the flag off no value says so: there is
    // simply no global. Search below works the same way.
    if (configuration.vael_enabled) {
        app.set_global(workspace::vael::ShowVael{});
    }
    if (configuration.workspace_search_enabled) {
        app.set_global(workspace::search::ShowSearch{});
    }
    commands::register_actions();
    zoom::register_actions();
    commands::init(app);
    // The desktop has no global menu bar: the platform keeps the menus, the window shows them.
    app.platform().set_menus(menus::application_menus(app));
    app.set_quit_on_last_window_closed(true);
    arena_trim::init(app);

    access_proxy::KeeperPlatform keeper{std::make_shared<vorn_linux::SecretServiceCredentials>(),
                                        [&app](std::string const& url) -> util::Result<void> {
                                            app.platform().open_url(url);
                                            return {};
                                        }};
    // The captures are evaluated here, on the calling thread, so the environment is read before
    // the task is handed over. The lambda is mutable because keeper is moved on out of its
    // capture.
    auto background = app.background_executor().spawn(
        [configuration = std::move(configuration), runtime, keeper = std::move(keeper),
         identity = main_window::identity_base_from_environment()]() mutable -> vorn::Task<main_window::Started> {
            co_return main_window::build_services(configuration, identity, runtime, std::move(keeper));
        });
    app.spawn([background = std::move(background), receiver = std::move(started.receiver), identity = std::move(identity),
               protocol](vorn::AsyncApp cx) mutable -> vorn::Task<void> {
           return start_in_foreground(std::move(background), std::move(receiver), std::move(identity), protocol, std::move(cx));
       })
        .detach();
}

}  // namespace orlith
