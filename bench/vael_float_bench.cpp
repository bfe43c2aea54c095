// The companion's frames on the CPU, laid out, prepainted and painted into the scene, in a
// workspace signed in to the stand-in: beside the open page with the dock, an answered turn's card
// with its row and the figure at rest; afloat, its window over a 1600 by 1000 work area holding
// only the figure at its perch and the same card; and reading along on the 100,000-word draft with
// 200 comments in its margin and the card of the first open, its passage lit. Each is a frame the
// writer sees while the companion talks or reads, so each must stay within 4 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/signed_workspace.h"
#include "bench/wait_for.h"
#include "realtime/vael/reading/answers.h"
#include "vorn/application/test_platform.h"
#include "workspace/navigation/place.h"
#include "workspace/vael/globals.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace {

using namespace std::chrono_literals;
using workspace::vael::Vael;
using workspace::vael::VaelTestView;

// The workspace drawn in its window, gone to `place`: the companion offered beside that page.
vorn::Entity<Vael> open_beside(bench::SignedWorkspace& s, workspace::navigation::Place::Page place)
{
    s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
    s.update([&](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) { w.navigate(place, window, c); });
    bench::wait_for(s.cx, "the companion's page to open", [&] {
        return s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App& app) { return w.vael_page(app).has_value(); });
    });
    return s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App&) { return *w.vael(); });
}

struct Companion : bench::SignedWorkspace {
    Companion()
        : SignedWorkspace({}, {vorn::px(1200), vorn::px(800)}, [](vorn::App& app) { app.set_global(workspace::vael::ShowVael{}); })
    {
        display = std::make_shared<vorn::TestDisplay>(vorn::DisplayId(1), vorn::Bounds<vorn::Pixels>{{}, {vorn::px(1600), vorn::px(1000)}},
                                                      std::nullopt);
        platform->set_display(display);
        platform->frame = vorn::Bounds<vorn::Pixels>{{vorn::px(200), vorn::px(100)}, platform->size};
        with_window([](vorn::Window& window, vorn::App&) { window.set_rem_size(vorn::px(16)); });
        vael = open_beside(*this, {"project-salt-road", "page-salt-road-1"});
        cx.update_entity(*vael, [](Vael& v, vorn::Context<Vael>& c) {
            workspace::vael::turn::Turn answered("turn-bench", api::vael::SubmissionMode::act);
            answered.answer = "This page has **15** words in **2** paragraphs. The second one opens on the harbour at night.";
            answered.state = api::vael::run::RunState::succeeded;
            VaelTestView::of(v).turn = std::move(answered);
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
        auto floating = cx.read_entity(*vael, [](Vael const& v, vorn::App&) { return VaelTestView::of(v).afloat; });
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

// Reading along on the long draft: 200 comments spread down the page, each quoting a few words of
// its paragraph, and the card of the first open. Every frame places the marks of all of them,
// where the editor lays their passages out, and draws those in view.
struct ReadingAlong : bench::SignedWorkspace {
    ReadingAlong()
        : SignedWorkspace({}, {vorn::px(1200), vorn::px(800)}, [](vorn::App& app) { app.set_global(workspace::vael::ShowVael{}); })
    {
        vael = open_beside(*this, {"project-long-winter", "page-long-winter-draft"});
        draw();
        cx.update_entity(*vael, [&](Vael& v, vorn::Context<Vael>& c) {
            namespace reading = realtime::vael::reading;
            if (!VaelTestView::of(v).following.page) {
                return;
            }
            auto const& blocks = VaelTestView::of(v).following.page->blocks;
            std::vector<reading::Comment> comments;
            for (std::size_t i = 0; i < 200; ++i) {
                auto const& block = blocks[i * blocks.size() / 200];
                std::string quote = block.text.substr(0, std::min<std::size_t>(block.text.find(' ', 12), block.text.size()));
                comments.push_back({"c" + std::to_string(i), i % 3 == 0 ? reading::CommentKind::Note : reading::CommentKind::Reaction, block.text,
                                    std::move(quote), "The snow came early in the first chapter too.", std::nullopt});
            }
            VaelTestView::of(v).margin.listed[VaelTestView::of(v).following.page->page_id] = workspace::vael::margin::Listed{std::move(comments), c.background_executor().now()};
            v.prune_lost_comments(c);
            VaelTestView::of(v).margin.card = workspace::vael::margin::OpenCard{{"c0"}, {}};
            c.notify();
        });
        draw();
        draw();
    }
    ~ReadingAlong() { vael.reset(); }

    std::size_t marks()
    {
        return cx.read_entity(*vael, [](Vael const& v, vorn::App& app) {
            auto editor = VaelTestView::of(v).following.page ? VaelTestView::of(v).following.page->editor.upgrade() : std::nullopt;
            return editor ? v.marks(editor->read(app)).size() : 0;
        });
    }
    bool card_open()
    {
        return cx.read_entity(*vael, [](Vael const& v, vorn::App&) { return VaelTestView::of(v).margin.card && v.opened_comments().size() == 1; });
    }
    // The page's frame: the workspace drawn again, and the companion's layer with it.
    void draw()
    {
        cx.update_entity(*entity, [](workspace::Workspace&, vorn::Context<workspace::Workspace>& c) { c.notify(); });
        cx.update_entity(*vael, [](Vael&, vorn::Context<Vael>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        cx.run_until_parked();
    }

    std::optional<vorn::Entity<Vael>> vael;
};

void BM_PageFrameWithTwoHundredMarksAndACard(benchmark::State& state)
{
    ReadingAlong screen;
    if (!screen.card_open() || screen.marks() == 0) {
        state.SkipWithError("the margin did not fill");
        return;
    }
    for (auto _ : state) {
        screen.draw();
    }
    state.counters["marks_in_view"] = double(screen.marks());
}
BENCHMARK(BM_PageFrameWithTwoHundredMarksAndACard)->Unit(benchmark::kMillisecond);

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
