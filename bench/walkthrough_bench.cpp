// Walkthroughs in a workspace signed in to the stand-in, on the CPU, drawn through the real text
// system.
//
// Guide mode looks at the window after every frame and asks for the next, so while it points at
// Options the window draws frame after frame, each with a look before it: the frame (layout,
// prepaint, paint and the scene) and its look must stay within 4 ms, with 100 companion targets on
// screen; the look alone is measured too, and the same window's frame without a walkthrough. A
// project of many pages gives the sidebar its rows, each a target.
//
// A demonstration selects a passage as a hand would drag over it, one step every 16 ms: a look at
// the window, which must still be the demonstration's place, and the drag moved on. On the
// 100,000-word draft that step must stay within 2 ms. The open page as the recipes read it
// (`Flow::document`, and `Flow::selection`, which every press that keeps a selection reads) is
// built afresh at each call; each is measured against the same 2 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fmt/format.h>

#include "bench/signed_workspace.h"
#include "bench/wait_for.h"
#include "editor/agent/drag.h"
#include "editor/editor.h"
#include "testing/service/projects_area.h"
#include "ui/vael_target.h"
#include "vorn/application/test_platform.h"
#include "workspace/navigation/place.h"
#include "workspace/vael/globals.h"
#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/demonstration/flow.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using workspace::vael::Vael;
using workspace::vael::VaelTestView;
namespace demonstration = workspace::vael::guidance::demonstration;

constexpr char const* many_pages_project = "project-salt-road";
constexpr int added_pages = 120;

// The Salt Road gets enough pages for its sidebar to fill a tall window with rows.
void add_pages(standin::Service& service)
{
    auto& library = service.area<standin::ProjectsArea>().library();
    for (int order = 0; order < added_pages; ++order) {
        std::string const id = fmt::format("page-salt-road-extra-{}", order);
        library.pages.push_back(standin::Json{{"id", id},
                                              {"project_id", many_pages_project},
                                              {"sort_order", 100 + order},
                                              {"title", fmt::format("Chapter {}", order + 3)},
                                              {"word_count", 0},
                                              {"updated_at", "2025-03-01T08:00:00Z"}});
    }
}

struct Walkthroughs : bench::SignedWorkspace {
    Walkthroughs(std::function<void(standin::Service&)> const& seed, vorn::Size<vorn::Pixels> size,
                 workspace::navigation::Place::Page place)
        : SignedWorkspace(seed, size, [](vorn::App& app) { app.set_global(workspace::vael::ShowVael{}); })
    {
        with_window([&](vorn::Window& window, vorn::App&) {
            window.set_rem_size(vorn::px(16));
            window.set_root(vorn::AnyView(*entity));
        });
        update([&](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) { w.navigate(place, window, c); });
        bench::wait_for(cx, "the companion's page to open", [&] {
            return cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App& app) { return w.vael_page(app).has_value(); });
        });
        vael = cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App&) { return *w.vael(); });
        cx.platform().simulate_active_change(true);
        platform->simulate_active_status_change(true);
        frame();
        cx.advance_clock(3s);
        frame();
        frame();
    }
    ~Walkthroughs() { vael.reset(); }

    template <typename F>
    auto with_vael(F&& f)
    {
        return cx.update_window(*handle, [&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*vael, [&](Vael& v, vorn::Context<Vael>& c) { return f(v, window, c); });
        });
    }

    // A frame of the whole window, drawn again as after a change the writer made.
    void frame()
    {
        cx.advance_clock(16ms);
        cx.update_entity(*entity, [](workspace::Workspace&, vorn::Context<workspace::Workspace>& c) { c.notify(); });
        cx.update_entity(*vael, [](Vael&, vorn::Context<Vael>& c) { c.notify(); });
        platform->simulate_request_frame();
        cx.run_until_parked();
    }

    // A frame the window asked for itself: what waits for it runs first, then what was notified is
    // drawn again.
    void asked_frame()
    {
        cx.advance_clock(16ms);
        platform->simulate_request_frame();
        cx.run_until_parked();
    }

    std::size_t targets()
    {
        std::size_t count = 0;
        with_window([&](vorn::Window& window, vorn::App& app) { count = ui::vael_target::VaelTargets::last(window, app).size(); });
        return count;
    }

    demonstration::Flow flow()
    {
        auto host = cx.read_entity(*vael, [](Vael const& v, vorn::App&) { return v.host(); });
        return demonstration::Flow(vael->downgrade(), std::move(host), vorn::AsyncWindowContext(cx.to_async(), *handle));
    }

    std::optional<vorn::Entity<Vael>> vael;
};

// Guide mode pointing at the page's Options, beside the Salt Road's first page, in a window 1,600
// pixels wide and `height` tall: at 2,800 the sidebar lists 87 of its pages, which brings the
// window's targets past 100.
struct Guided : Walkthroughs {
    Guided(bool guiding, float height)
        : Walkthroughs(add_pages, {vorn::px(1600), vorn::px(height)}, {many_pages_project, "page-salt-road-1"})
    {
        if (!guiding) {
            return;
        }
        with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
            v.take_guidance(Guidance{.capability = Capability::appearance, .mode = api::vael::command::Teaching::guide}, window, c);
        });
        frame();
        frame();
    }
    bool pointing()
    {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).spotlight && VaelTestView::of(v).spotlight->target == "editor.options"; });
    }
};

// The frames guide mode asks for itself: its look after the last frame, then the whole window
// drawn again, as the render that registered the look asked.
void BM_GuidedPageFrame(benchmark::State& state)
{
    Guided screen(true, float(state.range(0)));
    if (!screen.pointing()) {
        state.SkipWithError("guide mode did not point at Options");
        return;
    }
    auto const drawn = [&] {
        std::uint64_t frames = 0;
        screen.with_window([&](vorn::Window& window, vorn::App&) { frames = window.rendered_frame_number(); });
        return frames;
    };
    auto const before = drawn();
    for (auto _ : state) {
        screen.asked_frame();
    }
    state.counters["frames_drawn"] = benchmark::Counter(double(drawn() - before), benchmark::Counter::kAvgIterations);
    state.counters["targets"] = double(screen.targets());
}
BENCHMARK(BM_GuidedPageFrame)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

// The same window's frame without a walkthrough, for the share that is guide mode's own.
void BM_UnguidedPageFrame(benchmark::State& state)
{
    Guided screen(false, float(state.range(0)));
    for (auto _ : state) {
        screen.frame();
    }
    state.counters["targets"] = double(screen.targets());
}
BENCHMARK(BM_UnguidedPageFrame)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_GuideLook(benchmark::State& state)
{
    Guided screen(true, 2800);
    if (!screen.pointing()) {
        state.SkipWithError("guide mode did not point at Options");
        return;
    }
    for (auto _ : state) {
        screen.with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.follow_walkthrough(window, c); });
    }
    state.counters["targets"] = double(screen.targets());
}
BENCHMARK(BM_GuideLook)->Unit(benchmark::kMicrosecond);

// The Long Winter's 100,000-word draft open beside the companion, a demonstration under way on it.
struct Demonstrating : Walkthroughs {
    Demonstrating() : Walkthroughs({}, {vorn::px(1200), vorn::px(800)}, {"project-long-winter", "page-long-winter-draft"})
    {
        with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
            auto const fence = demonstration::Fence::of(entity->read(c).vael_context(window, c));
            VaelTestView::of(v).walkthrough = workspace::vael::guidance::begin(Guidance{.capability = Capability::rewrite}, true, fence, "project-long-winter");
        });
    }
    std::optional<vorn::Entity<editor::Editor>> editor()
    {
        return cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App& app) { return w.vael_editor(app); });
    }
};

void BM_DragStepOnTheLongPage(benchmark::State& state)
{
    Demonstrating screen;
    auto editor = screen.editor();
    auto const page = screen.flow().document();
    if (!editor || !page) {
        state.SkipWithError("the draft did not open");
        return;
    }
    // The first paragraph of some length, dragged over as the Rewrite recipe would: up to 400
    // positions of it, over several lines.
    auto const block = std::ranges::find_if(page->blocks, [](auto const& b) { return b.kind == "paragraph" && b.to - b.from > 300; });
    if (block == page->blocks.end()) {
        state.SkipWithError("the draft has no long paragraph");
        return;
    }
    std::uint32_t const from = block->from;
    std::uint32_t const to = std::min(block->from + 400, block->to);
    auto drag = screen.cx.update_entity(*editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { return e.start_drag(from, to, c); });
    if (!drag) {
        state.SkipWithError("the passage is not on screen");
        return;
    }
    vorn::Duration total{};
    for (auto const& stroke : drag->strokes) {
        total += stroke.duration;
    }
    auto const flow = screen.flow();
    vorn::Duration elapsed{};
    std::size_t lost = 0;
    for (auto _ : state) {
        // One step of the drag as the demonstration takes it, short of its end.
        elapsed = (elapsed + 16ms) % (total - 16ms);
        benchmark::DoNotOptimize(flow.glance());
        screen.with_window([&](vorn::Window&, vorn::App& app) {
            auto dragged = editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { return e.drag_on(*drag, elapsed, false, c); });
            lost += dragged ? 0 : 1;
            (void)screen.vael->update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                if (dragged && v.walkthrough()) {
                    v.walkthrough()->drag_point = dragged->pointer;
                }
                c.notify();
            });
        });
    }
    state.counters["strokes"] = double(drag->strokes.size());
    state.counters["lost"] = double(lost);
}
BENCHMARK(BM_DragStepOnTheLongPage)->Unit(benchmark::kMillisecond);

void BM_FlowDocumentOfTheLongPage(benchmark::State& state)
{
    Demonstrating screen;
    auto const flow = screen.flow();
    std::size_t blocks = 0;
    for (auto _ : state) {
        auto const page = flow.document();
        blocks = page ? page->blocks.size() : 0;
    }
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_FlowDocumentOfTheLongPage)->Unit(benchmark::kMillisecond);

void BM_FlowSelectionOfTheLongPage(benchmark::State& state)
{
    Demonstrating screen;
    auto const flow = screen.flow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(flow.selection());
    }
}
BENCHMARK(BM_FlowSelectionOfTheLongPage)->Unit(benchmark::kMillisecond);

}  // namespace
