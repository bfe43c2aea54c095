// The main window's own screens, a whole frame each at 1280×900 on the CPU (laid out, prepainted
// and painted into the scene), and the road from an empty process to the main window's first
// frame. The service is a closed loopback port: nothing here waits on it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "api/bridge/on_main.h"
#include "bench/paths.h"
#include "editor/init.h"
#include "orlith/main_window/main_window.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/credentials/credentials.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "workspace/init.h"

namespace {

using orlith::main_window::MainWindow;
namespace screen = orlith::main_window::screen;

std::filesystem::path scratch(std::string const& name)
{
    auto path = std::filesystem::temp_directory_path() / ("orlith-bench-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(path);
    return path;
}

orlith::deployment::configuration::Configuration configuration(std::string const& realtime, bool guarded,
                                                               std::filesystem::path data_dir)
{
    orlith::deployment::configuration::Configuration made;
    made.api_url = *util::url::Url::parse("http://127.0.0.1:9/api/v1/");
    made.realtime_url = *util::url::Url::parse(realtime);
    made.collab_url = *util::url::Url::parse("ws://127.0.0.1:9/collab");
    made.sign_in_url = *util::url::Url::parse("http://127.0.0.1:9/auth/desktop");
    made.firebase_api_key = "bench-key";
    made.data_dir = std::move(data_dir);
    made.cloudflare_access = guarded;
    return made;
}

struct Launched {
    Launched()
        : cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        platform->size = {vorn::px(1280), vorn::px(900)};
    }
    ~Launched()
    {
        main.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    // As start-up does it: the kits, the services, the window and its first frame.
    void open(orlith::deployment::configuration::Configuration const& with, api::IoRuntime const& runtime)
    {
        handle = cx.update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            theme::init(theme::ThemePreference::Light, app);
            app.set_global(api::GlobalRuntime{runtime});
            ui::init(app);
            editor::init(app);
            workspace::init(app);
            return vorn::add_test_window(app, platform);
        });
        auto started = orlith::main_window::build_services(with, std::nullopt, runtime,
                                                            {std::make_shared<vorn::MemoryCredentials>(),
                                                             [](std::string const&) -> util::Result<void> { return {}; }});
        with_window([&](vorn::Window& window, vorn::App& app) {
            main = app.new_entity<MainWindow>([&](vorn::Context<MainWindow>& c) { return MainWindow(std::move(started.services), window, c); });
            window.set_root(vorn::AnyView(*main));
            window.draw_and_present(app);
        });
    }

    template <typename F>
    void with_window(F&& f)
    {
        cx.update_window(*handle, f);
    }
    void redraw()
    {
        cx.update_entity(*main, [](MainWindow&, vorn::Context<MainWindow>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<MainWindow>> main;
};

template <typename S>
void screen_frame(benchmark::State& state, bool guarded, std::string const& realtime)
{
    api::IoRuntime runtime = api::IoRuntime::start(1);
    Launched launched;
    launched.open(configuration(realtime, guarded, scratch("screen")), runtime);
    // The gate's admission against the closed port fails at once, and the gate then shows it.
    for (int turn = 0; turn < 5000; ++turn) {
        launched.cx.run_until_parked();
        bool const settled = launched.cx.read_entity(*launched.main, [](MainWindow const& m, vorn::App&) {
            auto const* shown = std::get_if<S>(&m.screen());
            if constexpr (std::is_same_v<S, screen::AccessGate>) {
                return shown && shown->failure.has_value();
            }
            return shown != nullptr;
        });
        if (settled) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) {
        launched.redraw();
    }
}

void GateFrame(benchmark::State& state) { screen_frame<screen::AccessGate>(state, true, "ws://127.0.0.1:9/realtime/v1"); }
BENCHMARK(GateFrame)->Unit(benchmark::kMillisecond);

void FailureFrame(benchmark::State& state) { screen_frame<screen::Failed>(state, false, "ftp://127.0.0.1:9/realtime/v1"); }
BENCHMARK(FailureFrame)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the main window: the kits' start, the services built over a
// fresh store, the window and the frame. The platform and fonts are the test ones.
void LaunchToFirstFrame(benchmark::State& state)
{
    api::IoRuntime runtime = api::IoRuntime::start(2);
    int launch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto with = configuration("ws://127.0.0.1:9/realtime/v1", false, scratch("launch-" + std::to_string(launch++)));
        state.ResumeTiming();
        std::optional<Launched> launched(std::in_place);
        launched->open(with, runtime);
        state.PauseTiming();
        launched.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
