// The companion's computer use, part by part: the driver's longest ordinary answer read, a
// screenshot of a laptop's screen turned into the service's JPEG, a call naming ten thousand
// objects checked before it goes, and the open applications made of two hundred client windows.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "computer/apps/protocol.h"
#include "computer/desktop/open_rules.h"
#include "util/base64.h"
#include "vorn/scene/decoders/png_encoder.h"
#include "workspace/vael/actions/tool_checks.h"
#include "workspace/vael/apps/screenshot.h"

namespace {

// The line is built once before the loop, so the timing covers reading the JSON and taking the
// text from its result, not the formatting.
void said_of_a_three_megabyte_line(benchmark::State& state)
{
    std::string text;
    for (int row = 0; text.size() < 3'000'000; ++row) {
        // The quotes and the line feed are written as JSON escapes, since the rows go unchanged
        // into a JSON string below. Bare ones would make the line invalid JSON.
        text += fmt::format("AXStaticText \\\"Row {} of the lantern maker's ledger\\\" at ({}, {})\\n", row, row % 1280, row % 800);
    }
    std::string const line = R"({"jsonrpc":"2.0","id":7,"result":{"content":[{"type":"text","text":")" + text + R"("}]}})";
    for (auto _ : state) {
        auto response = computer::apps::protocol::read_response(line);
        if (!response || !response->result) {
            state.SkipWithError("the line was not read");
            break;
        }
        auto said = computer::apps::protocol::said(*response->result);
        benchmark::DoNotOptimize(said);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(said_of_a_three_megabyte_line)->Unit(benchmark::kMillisecond);

// A desktop of 1280 by 800: a gradient wallpaper, windows with title bars and lines of text.
computer::apps::Image laptop_screen()
{
    vorn::ImageFrame frame{1280, 800, std::vector<std::uint8_t>(std::size_t(1280) * 800 * 4)};
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            std::uint8_t* pixel = &frame.pixels[(std::size_t(y) * frame.width + x) * 4];
            bool const window = x > 120 && x < 1000 && y > 90 && y < 700;
            bool const title = window && y < 120;
            // Six rows in every eighteen carry ink: rows 126 to 131 do, since 126 / 6 = 21 divides
            // by 3, and rows 132 to 143 do not. The term in x breaks them into short marks, and
            // the last 10 columns of every 160 stay blank.
            bool const ink = window && !title && (y / 6) % 3 == 0 && ((x * 7 + y) / 5) % 4 != 0 && x % 160 < 150;
            // Title wins over ink, and ink over plain window. The wallpaper's sums stay within a
            // byte: at y = 799 this one is 40 + 99 = 139.
            std::uint8_t const shade = title ? 60 : ink ? 30 : window ? 245 : std::uint8_t(40 + y / 8);
            pixel[0] = window ? shade : std::uint8_t(120 + x / 16);
            pixel[1] = shade;
            pixel[2] = window ? shade : std::uint8_t(60 + y / 10);
            pixel[3] = 255;
        }
    }
    auto const png = vorn::encode_png(frame);
    return {util::base64::encode(png.value()), "image/png"};
}

void screenshot_of_a_laptop_screen(benchmark::State& state)
{
    // Drawing the screen and encoding it as PNG happen once out here, so an iteration times only
    // the making of the data URL from the same image.
    auto const screen = laptop_screen();
    for (auto _ : state) {
        auto url = workspace::vael::apps::screenshot_data_url(screen);
        if (!url) {
            state.SkipWithError("the screenshot was not made");
            break;
        }
        benchmark::DoNotOptimize(url);
    }
}
BENCHMARK(screenshot_of_a_laptop_screen)->Unit(benchmark::kMillisecond);

void checks_of_ten_thousand_objects(benchmark::State& state)
{
    std::string steps;
    for (int i = 0; i < 10'000; ++i) {
        // Doubled braces come out as single ones, and only the first step goes without a leading
        // comma, which keeps the array valid JSON. Step 801 gets x 1 and y 201.
        steps += fmt::format(R"({}{{"action":"click","target":{{"x":{},"y":{},"window_id":7,"pid":41}}}})", i == 0 ? "" : ",",
                             i % 800, i % 600);
    }
    api::vael::command::UseComputer const call{"run_steps", R"({"pid":41,"steps":[)" + steps + "]}"};
    for (auto _ : state) {
        auto prepared = workspace::vael::actions::tools::checked(call, "/home/writer");
        if (!prepared) {
            state.SkipWithError("the call did not pass");
            break;
        }
        benchmark::DoNotOptimize(prepared);
    }
}
BENCHMARK(checks_of_ten_thousand_objects)->Unit(benchmark::kMillisecond);

// Forty applications of five windows each, stacked in an order of their own, on two desktops.
void open_apps_of_two_hundred_clients(benchmark::State& state)
{
    computer::open::Snapshot snapshot;
    snapshot.own_pid = 1;
    snapshot.managed = true;
    snapshot.current_desktop = 0;
    std::vector<std::uint32_t> stacking;
    for (std::uint32_t window = 1; window <= 200; ++window) {
        // Windows 1, 41, 81, 121 and 161 share pid 101, so an application's windows lie forty
        // apart in the client list. The pids run from 100 to 139 and never equal own_pid.
        auto const pid = static_cast<std::int32_t>(100 + window % 40);
        snapshot.clients.push_back({.window = window, .pid = pid, .instance = fmt::format("app{}", pid),
                                    .app_class = fmt::format("App {}", pid), .title = fmt::format("Document {} of the ledger", window),
                                    .hidden = window % 11 == 0, .desktop = window % 7 == 0 ? 1u : 0u});
        // 37 and 200 share no factor, so this gives each id from 1 to 200 exactly once, in
        // scattered order: window 1 gives 38, window 2 gives 75, window 200 gives 1.
        stacking.push_back((window * 37) % 200 + 1);
    }
    snapshot.stacking = stacking;
    snapshot.active = 5;
    for (auto _ : state) {
        auto apps = computer::open::open_apps_of(snapshot, nullptr, nullptr);
        benchmark::DoNotOptimize(apps);
    }
}
BENCHMARK(open_apps_of_two_hundred_clients)->Unit(benchmark::kMicrosecond);

}  // namespace
