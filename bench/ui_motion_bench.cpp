// The kit's motion on the CPU. A frame of the gallery's motion section with everything running
// (an arriving card, a toggling row, a growing card, the scroll fade fading, the shimmer, the
// skeletons, the spinners and seven thinking personas), laid out, prepainted and painted into the
// scene; and one thinking-avatar image at 1.25 rem and scale factor 2, made anew (rewrite, parse,
// rasterise, convert) and taken from the cache.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "ui/thinking_avatar.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace {

using namespace std::chrono_literals;

// The gallery in a 1000 x 760 window of the test platform at `scale`, with the fonts of the tests.
struct Gallery {
    explicit Gallery(float scale)
        : cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>()),
          handle(open_window(scale)),
          opened(cx.update([&](vorn::App& app) { return gallery::show_in(handle, app); }))
    {
        cx.platform().set_active_window(handle);
        frame(0ms);
    }
    vorn::AnyWindowHandle open_window(float scale)
    {
        platform->size = {vorn::px(1000), vorn::px(760)};
        platform->scale = scale;
        return cx.update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
    }
    ~Gallery()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    // Time passes and the display asks for a frame, as it does 60 times a second.
    void frame(std::chrono::milliseconds later)
    {
        cx.advance_clock(later);
        platform->simulate_request_frame();
    }
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(handle, f);
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;
    gallery::Opened opened;
};

void BM_GalleryMotionFrame(benchmark::State& state)
{
    Gallery g(1.0f);
    // Warm: every frame of the first second drawn, the avatars' first images made.
    for (int i = 0; i < 60; ++i) {
        g.frame(16ms);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every few frames something changes, so that the transitions keep running.
        if (frame % 12 == 0) {
            state.PauseTiming();
            g.cx.update_entity(g.opened.motion, [&](gallery::MotionSection& s, vorn::Context<gallery::MotionSection>& cx) {
                s.replay();
                s.append_line();
                vorn::ScrollHandle list = s.list();
                list.set_offset({vorn::px(0), vorn::px(frame % 24 == 0 ? -40.0f : 0.0f)});
                cx.notify();
            });
            state.ResumeTiming();
        }
        g.frame(16ms);
        ++frame;
    }
    bool const running = g.with_window([](vorn::Window& w, vorn::App&) { return w.has_next_frame_callbacks(); });
    if (!running) {
        state.SkipWithError("the motion stopped asking for frames");
    }
}
// CPU of the main thread, and of the whole process (the SVG rasteriser spreads blurs over threads).
BENCHMARK(BM_GalleryMotionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryMotionFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One avatar image `elapsed` into its run, in the gallery's window at scale factor 2.
void avatar(benchmark::State& state, bool fresh)
{
    Gallery g(2.0f);
    std::int64_t ms = 0;
    for (auto _ : state) {
        if (fresh) {
            ms += 34;  // the next thirtieth of a second: a new frame
        }
        auto image = g.with_window([&](vorn::Window& w, vorn::App& app) {
            return ui::thinking_avatar::drawn(ui::icon::Artwork::PersonaEditor, std::chrono::milliseconds(ms), w, app, 1.25f);
        });
        if (!image) {
            state.SkipWithError(image.error().chain_text().c_str());
            break;
        }
        benchmark::DoNotOptimize(image);
    }
}
void BM_AvatarNewFrame(benchmark::State& state) { avatar(state, true); }
void BM_AvatarCachedFrame(benchmark::State& state) { avatar(state, false); }
BENCHMARK(BM_AvatarNewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvatarNewFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AvatarCachedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
