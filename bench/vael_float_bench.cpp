// The companion's frames on the CPU, laid out, prepainted and painted into the scene, in a
// workspace signed in to the stand-in: beside the open page with the dock, an answered turn's card
// with its row and the figure at rest; and afloat, its window over a 1600 by 1000 work area holding
// only the figure at its perch and the same card. Each is a frame the writer sees while the
// companion talks, so each must stay within 4 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/signed_workspace.h"
#include "vorn/application/test_platform.h"
#include "workspace/navigation/place.h"
#include "workspace/vael/globals.h"
#include "workspace/vael/vael.h"

namespace {

using namespace std::chrono_literals;
using workspace::vael::Vael;

struct Companion : bench::SignedWorkspace {
    Companion()
        : SignedWorkspace({}, {vorn::px(1200), vorn::px(800)}, [](vorn::App& app) { app.set_global(workspace::vael::ShowVael{}); })
    {
        display = std::make_shared<vorn::TestDisplay>(vorn::DisplayId(1), vorn::Bounds<vorn::Pixels>{{}, {vorn::px(1600), vorn::px(1000)}},
                                                      std::nullopt);
        platform->set_display(display);
        platform->frame = vorn::Bounds<vorn::Pixels>{{vorn::px(200), vorn::px(100)}, platform->size};
        with_window([](vorn::Window& window, vorn::App&) { window.set_rem_size(vorn::px(16)); });
        with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*entity)); });
        update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::Page{"project-salt-road", "page-salt-road-1"}, window, c);
        });
        (void)cx.run_until([&] { return cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App& app) { return w.vael_page(app).has_value(); }); },
                           2'000'000);
        vael = cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App&) { return *w.vael(); });
        cx.update_entity(*vael, [](Vael& v, vorn::Context<Vael>& c) {
            workspace::vael::turn::Turn answered("turn-bench", api::vael::SubmissionMode::act);
            answered.answer = "This page has **15** words in **2** paragraphs. The second one opens on the harbour at night.";
            answered.state = api::vael::run::RunState::succeeded;
            v.turn = std::move(answered);
            c.notify();
        });
        // The figure pops in 2 s after it is first drawn, and the card enters.
        cx.platform().simulate_active_change(true);
        platform->simulate_active_status_change(true);
        draw_main();
        cx.advance_clock(3s);
        draw_main();
        draw_main();
    }
    ~Companion() { vael.reset(); }

    void draw(vorn::AnyWindowHandle window)
    {
        cx.update_entity(*vael, [](Vael&, vorn::Context<Vael>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(window.window_id(), [](vorn::Window& w, vorn::App& app) { w.draw_and_present(app); });
        });
        cx.run_until_parked();
    }
    void draw_main() { draw(*handle); }

    // The writer turns to another application: the companion floats; its window.
    std::optional<vorn::AnyWindowHandle> float_away()
    {
        platform->simulate_active_status_change(false);
        cx.platform().simulate_active_change(false);
        cx.run_until_parked();
        auto floating = cx.read_entity(*vael, [](Vael const& v, vorn::App&) { return v.afloat; });
        if (!floating) {
            return std::nullopt;
        }
        draw(floating->window);
        cx.advance_clock(1s);
        draw(floating->window);
        return floating->window;
    }

    std::shared_ptr<vorn::TestDisplay> display;
    std::optional<vorn::Entity<Vael>> vael;
};

void BM_PageFrameWithDockCardAndFigure(benchmark::State& state)
{
    Companion screen;
    for (auto _ : state) {
        screen.draw_main();
    }
}
BENCHMARK(BM_PageFrameWithDockCardAndFigure)->Unit(benchmark::kMillisecond);

void BM_FloatingFrame(benchmark::State& state)
{
    Companion screen;
    auto floating = screen.float_away();
    if (!floating) {
        state.SkipWithError("the companion did not float");
        return;
    }
    for (auto _ : state) {
        screen.draw(*floating);
    }
}
BENCHMARK(BM_FloatingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
