// The kit's controls on the CPU. A frame of the gallery's controls section (every button, switch,
// check mark, select, disclosure, link text, tooltip and the sheet of every icon), rendered anew,
// laid out, prepainted and painted into the scene; and the first frames of a fresh window of that
// section, in which every icon's picture is loaded and rasterised once.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace {

using namespace std::chrono_literals;

// The controls section alone as the root of a 1000 x 760 window of the test platform, with the
// fonts of the tests.
struct Controls {
    Controls()
        : cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>()),
          handle(open_window()),
          section(show())
    {
        cx.platform().set_active_window(handle);
    }
    vorn::AnyWindowHandle open_window()
    {
        platform->size = {vorn::px(1000), vorn::px(760)};
        return cx.update([&](vorn::App& app) {
            gallery::prepare(app);
            return vorn::add_test_window(app, platform);
        });
    }
    vorn::Entity<gallery::ControlsSection> show()
    {
        auto made = cx.new_entity<gallery::ControlsSection>([](auto&) { return gallery::ControlsSection(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& w, vorn::App&) { w.set_root(vorn::AnyView(made)); });
        });
        return made;
    }
    ~Controls()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    // The section is rendered afresh and the frame drawn, as after any change of its state.
    void frame()
    {
        cx.update_entity(section, [](gallery::ControlsSection&, vorn::Context<gallery::ControlsSection>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& w, vorn::App& app) { w.draw_and_present(app); });
        });
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;
    vorn::Entity<gallery::ControlsSection> section;
};

void BM_ControlsFrame(benchmark::State& state)
{
    Controls c;
    // Warm: the pictures loaded and rasterised, the glyphs in the atlas.
    for (int i = 0; i < 3; ++i) {
        c.frame();
        c.cx.run_until_parked();
    }
    for (auto _ : state) {
        c.cx.advance_clock(16ms);
        c.frame();
    }
}
BENCHMARK(BM_ControlsFrame)->Unit(benchmark::kMillisecond);

// The first frame draws every icon before its picture is loaded; the loads finish in the
// background, and the next frame rasterises them all.
void BM_FirstFramesRasterisingEveryIcon(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Controls>();
        state.ResumeTiming();
        c->frame();
        c->cx.run_until_parked();
        c->frame();
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFramesRasterisingEveryIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramesRasterisingEveryIcon)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
