// The driver's get_desktop_state picture: the root of a 1920x1080 server read, scaled so that its
// longer side is 1280 (what the companion asks) and encoded as PNG; and the same unscaled. Then a
// window's whole accessibility tree, read as Orlith asks for it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <xcb/xcb.h>

#include "computer/apps/apps.h"
#include "computer/driver/display.h"
#include "computer/driver/image.h"
#include "vorn_linux/tests/x11/private_x_server.h"

extern char** environ;

namespace {

using namespace computer::driver;

// A desktop with something on it: bands of colour and rows of small dark marks, like lines of text
// in windows, drawn into the root.
void paint_desktop(xcb_connection_t* c)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_gcontext_t const gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, screen->root, 0, nullptr);
    std::uint32_t const width = screen->width_in_pixels;
    std::uint32_t const rows = 60;
    std::vector<std::uint8_t> band(std::size_t(width) * rows * 4);
    for (std::uint32_t y0 = 0; y0 < screen->height_in_pixels; y0 += rows) {
        for (std::uint32_t y = 0; y < rows; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                auto* p = band.data() + (std::size_t(y) * width + x) * 4;
                bool const mark = (y % 20) < 12 && (x / 7 + y0 / 20) % 9 != 0 && ((x * 2654435761u + (y0 + y) * 40503u) >> 28) < 9;
                std::uint8_t const shade = mark ? 40 : std::uint8_t(200 + ((x / 480 + y0 / 270) % 4) * 15);
                p[0] = shade;
                p[1] = std::uint8_t(shade - (x / 640) * 10);
                p[2] = std::uint8_t(shade - (y0 / 360) * 10);
                p[3] = 0;
            }
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, gc, std::uint16_t(width), std::uint16_t(rows), 0, std::int16_t(y0), 0, 24,
                      std::uint32_t(band.size()), band.data());
    }
    xcb_free_gc(c, gc);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

struct Desktop {
    vorn_linux::testing::PrivateXServer server;
    std::unique_ptr<Display> display;
    explicit Desktop(std::vector<std::string> const& options = {}) : server("1920x1080x24", options)
    {
        if (server.connection() != nullptr) {
            paint_desktop(server.connection());
            ::setenv("DISPLAY", server.display().c_str(), 1);
            display = Display::open();
        }
    }
};

Desktop& desktop()
{
    static Desktop shared;
    return shared;
}

void picture_to_png(benchmark::State& state, std::uint32_t longest)
{
    auto& d = desktop();
    if (!d.display) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto picture = d.display->picture(d.display->screen());
        auto png = png_of(scaled(*picture, longest));
        bytes = png->size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["png_bytes"] = double(bytes);
}

void BM_DesktopStateScaledTo1280(benchmark::State& state) { picture_to_png(state, 1280); }
void BM_DesktopStateFullSize(benchmark::State& state) { picture_to_png(state, 1920); }

}  // namespace

BENCHMARK(BM_DesktopStateScaledTo1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopStateFullSize)->Unit(benchmark::kMillisecond);

namespace {

void BM_DesktopPictureOnly(benchmark::State& state)
{
    auto& d = desktop();
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.display->picture(d.display->screen()));
    }
}
// The same picture from a server without shared memory, by GetImage in bands.
void BM_DesktopPictureByGetImage(benchmark::State& state)
{
    Desktop const d({"-extension", "MIT-SHM"});
    if (!d.display || d.display->shares_memory()) {
        state.SkipWithError("no server without MIT-SHM");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.display->picture(d.display->screen()));
    }
}
void BM_ScaleOnly(benchmark::State& state)
{
    auto& d = desktop();
    auto const picture = *d.display->picture(d.display->screen());
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaled(picture, 1280));
    }
}
void BM_PngOnly(benchmark::State& state)
{
    auto& d = desktop();
    auto const picture = scaled(*d.display->picture(d.display->screen()), 1280);
    for (auto _ : state) {
        benchmark::DoNotOptimize(png_of(picture));
    }
}

}  // namespace

BENCHMARK(BM_DesktopPictureOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopPictureByGetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOnly)->Unit(benchmark::kMillisecond);

// The driver's get_window_state as Orlith calls it: the client's driver service starts the built
// `cua-driver`, which reads a window's whole accessibility tree over AT-SPI, on a session bus and
// an accessibility bus of the benchmark's own. Our examples are read through our own bridge, GTK's
// widget factory through GTK's.
namespace {

using namespace std::chrono_literals;

// The lines a command prints.
std::vector<std::string> lines_of(char const* command)
{
    std::vector<std::string> lines;
    if (FILE* out = ::popen(command, "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
            std::string line = buffer;
            while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
                line.pop_back();
            }
            lines.push_back(std::move(line));
        }
        ::pclose(out);
    }
    return lines;
}

// The desktop with its buses and the client's driver service, as Orlith would find them.
struct AccessibleDesktop {
    int bus_pid = -1;
    std::filesystem::path home = std::filesystem::temp_directory_path() / fmt::format("orlith-driver-bench-{}", ::getpid());
    std::optional<computer::apps::Apps> apps;

    AccessibleDesktop()
    {
        if (!desktop().display) {
            return;
        }
        // The benchmark without shared memory pointed DISPLAY at a server of its own, gone since.
        ::setenv("DISPLAY", desktop().server.display().c_str(), 1);
        auto const bus = lines_of("dbus-daemon --session --fork --print-address=1 --print-pid=1");
        if (bus.size() < 2) {
            return;
        }
        bus_pid = std::stoi(bus[1]);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus[0].c_str(), 1);
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        ::unsetenv("NO_AT_BRIDGE");
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        // The accessibility bus and its registry, started before anyone waits on them.
        lines_of("dbus-send --session --reply-timeout=120000 --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "
                 "org.a11y.Bus.GetAddress");
        computer::apps::Driver driver{.path = CUA_DRIVER, .home = home};
        driver.bundle_id = "orlith-bench";
        if (auto started = computer::apps::Apps::start(std::move(driver))) {
            apps.emplace(std::move(*started));
        }
    }
    ~AccessibleDesktop()
    {
        apps.reset();
        // The accessibility bus's launcher goes with the session bus.
        if (bus_pid > 0) {
            ::kill(bus_pid, SIGTERM);
        }
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // The window's elements as the driver lists them, or none when it has no window or tree yet.
    std::size_t elements(pid_t pid) const
    {
        auto const said = apps->call("get_window_state", fmt::format(R"({{"pid":{}}})", pid));
        if (!said || said->is_error || !said->structured) {
            return 0;
        }
        return nlohmann::json::parse(*said->structured).value("elements", nlohmann::json::array()).size();
    }
};

AccessibleDesktop& accessible_desktop()
{
    static AccessibleDesktop shared;
    return shared;
}

// A program of the benchmark's on its desktop, ended when the handle goes.
struct Program {
    pid_t pid = -1;
    explicit Program(std::vector<std::string> argv)
    {
        std::vector<char*> args;
        for (auto& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
            pid = -1;
        }
    }
    Program(Program const&) = delete;
    Program& operator=(Program const&) = delete;
    ~Program()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Times get_window_state of the program's window once its tree has come whole: an app registers
// its elements over its first frames, so the count must hold for half a second first.
void window_state(benchmark::State& state, std::vector<std::string> argv)
{
    auto& d = accessible_desktop();
    if (!d.apps) {
        state.SkipWithError("no desktop, buses or driver");
        return;
    }
    Program const program(std::move(argv));
    auto const deadline = std::chrono::steady_clock::now() + 90s;
    std::size_t settled = 0;
    auto since = std::chrono::steady_clock::now();
    while (program.pid > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        auto const now = d.elements(program.pid);
        if (now != settled) {
            settled = now;
            since = std::chrono::steady_clock::now();
        } else if (now > 1 && std::chrono::steady_clock::now() - since >= 500ms) {
            break;
        }
    }
    if (settled <= 1) {
        state.SkipWithError("the program's window or its tree did not come");
        return;
    }
    std::optional<computer::apps::Said> last;
    for (auto _ : state) {
        auto said = d.apps->call("get_window_state", fmt::format(R"({{"pid":{}}})", program.pid));
        if (!said || said->is_error || !said->structured) {
            state.SkipWithError("get_window_state failed");
            break;
        }
        last = std::move(*said);
    }
    if (!last) {
        return;
    }
    state.counters["elements"] = double(nlohmann::json::parse(*last->structured)["elements"].size());
    state.counters["text_bytes"] = double(last->text.size());
}

// A hundred chapters of three controls each, most of them scrolled out of sight.
void BM_WindowStateOfOurChapterList(benchmark::State& state) { window_state(state, {CHAPTER_LIST}); }
// The gallery's whole tree, every section. Still: while its motion section plays, the app answers
// the bus only between frames, which Xvfb has drawn in software.
void BM_WindowStateOfOurGallery(benchmark::State& state) { window_state(state, {UI_GALLERY, "--reduced-motion"}); }
void BM_WindowStateOfWidgetFactory(benchmark::State& state) { window_state(state, {"gtk3-widget-factory"}); }

}  // namespace

BENCHMARK(BM_WindowStateOfOurChapterList)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowStateOfOurGallery)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowStateOfWidgetFactory)->Unit(benchmark::kMillisecond)->Iterations(10);
