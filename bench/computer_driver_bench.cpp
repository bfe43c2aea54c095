// The driver's get_desktop_state picture: the root of a 1920x1080 server read, scaled so that its
// longer side is 1280 (what the companion asks) and encoded as PNG; and the same unscaled.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include "computer/driver/display.h"
#include "computer/driver/image.h"
#include "vorn_linux/tests/x11/private_x_server.h"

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

// The driver's get_window_state tree: every element of GTK's widget factory (several hundred)
// read over AT-SPI, on a session bus and an accessibility bus of the benchmark's own.
#include <chrono>
#include <cstdio>
#include <signal.h>
#include <thread>

#include "computer/driver/accessibility.h"

namespace {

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

void BM_WindowStateOfWidgetFactory(benchmark::State& state)
{
    auto& d = desktop();
    auto const bus = lines_of("dbus-daemon --session --fork --print-address=1 --print-pid=1");
    if (bus.size() < 2) {
        state.SkipWithError("no session bus");
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus[0].c_str(), 1);
    ::unsetenv("NO_AT_BRIDGE");
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    lines_of("dbus-send --session --reply-timeout=120000 --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "
                  "org.a11y.Bus.GetAddress");
    FILE* factory = ::popen("exec gtk3-widget-factory", "r");
    auto const accessibility = Accessibility::open();
    std::optional<Window> window;
    for (int i = 0; i < 400 && !window; ++i) {
        for (auto const& w : d.display->windows()) {
            if (w.instance == "gtk3-widget-factory" && w.on_screen) {
                window = w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!accessibility || !window) {
        state.SkipWithError("the widget factory or its tree did not come");
    } else {
        std::size_t elements = 0;
        for (auto _ : state) {
            auto read = accessibility->read(window->pid, *window);
            elements = read && *read ? (*read)->elements.size() : 0;
            benchmark::DoNotOptimize(read);
        }
        state.counters["elements"] = double(elements);
        ::kill(window->pid, SIGTERM);
    }
    if (factory != nullptr) {
        ::pclose(factory);
    }
    // The accessibility bus's launcher goes with the session bus.
    ::kill(std::stoi(bus[1]), SIGTERM);
}

}  // namespace

BENCHMARK(BM_WindowStateOfWidgetFactory)->Unit(benchmark::kMillisecond)->Iterations(10);
