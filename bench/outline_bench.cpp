// The page outline beside the first page of The Salt Road, given 500 scenes over 20 pages, in the
// signed-in workspace over the stand-in once the scenes are read: a frame of the panel drawn
// afresh, a frame after the list scrolled, a keystroke in a title edited in place to its next
// frame, a frame with the planning card turning, a plan of 500 scenes applied to the next frame,
// and a frame of the generation settings' popover.

#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/signed_workspace.h"
#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "testing/service/pages_area.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/navigation/place.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/tests/outline_view.h"
#include "ui/text_area/text_area.h"
#include "workspace/writing_view/writing_view.h"

namespace {

using Json = nlohmann::json;
using workspace::outline::Outline;
using workspace::outline::OutlineTestView;

// Times the outline inside a live workspace window, one benchmark for each kind of change. Each
// benchmark first builds a Panel, which seeds the store, opens the page, shows the outline, waits
// for its scenes and draws once, so loading stays outside the timed loop. The loop then changes
// state through act, or directly on a child entity, and calls draw, which renders on the same
// thread. Tasks left waiting do not run between iterations unless the benchmark asks for it.
constexpr std::string_view project = "project-salt-road";
constexpr std::uint32_t pages = 20;
constexpr std::uint32_t scenes_per_page = 25;

// The project's pages made 20, each with 25 scenes in place of the seed's.
void seed(standin::Service& service)
{
    auto& library = standin::demo::library_of(service);
    // Counting starts from the pages the project already has, so with 3 pages present this adds
    // "Page 4" to "Page 20", and with 20 or more it adds none.
    for (auto n = library.project_pages(project).size(); n < pages; ++n) {
        Json document{{"type", "doc"},
                      {"content", Json::array({Json{{"type", "paragraph"},
                                                    {"content", Json::array({Json{{"type", "text"}, {"text", "The tide came in."}}})}}})}};
        standin::append_page(library, std::string(project), fmt::format("Page {}", n + 1), Json{{"content", document}}.dump());
    }
    // Only this project's scenes go. Any left behind would push the outline past the exact count
    // that Panel::open waits for.
    std::erase_if(library.scenes, [](Json const& scene) { return scene["project_id"] == project; });
    // Read after the pages are appended, so that the indexes 0 to 19 used below all have a page.
    auto const placed = library.project_pages(project);
    for (std::uint32_t page = 0; page < pages; ++page) {
        for (std::uint32_t order = 0; order < scenes_per_page; ++order) {
            // Page numbers count from 1 but sort orders from 0: page = 1 and order = 4 give
            // page_number 2, sort_order 4 and the title "part 5".
            library.scenes.push_back(Json{{"id", library.new_id("scene")},
                                          {"project_id", project},
                                          {"page_id", (*placed[page])["id"]},
                                          {"page_number", page + 1},
                                          {"sort_order", order},
                                          {"title", fmt::format("The harbour at dusk, part {}", order + 1)},
                                          {"summary", "Ilse counts the gulls on the wall and waits for her brother to come home."},
                                          {"updated_at", library.now()}});
        }
    }
    library.recount(std::string(project));
}

// The member order matters: s is built first because open(s) needs it, and outline, destroyed
// first, lets go of its entity while the workspace still stands.
struct Panel {
    bench::SignedWorkspace s;
    vorn::Entity<Outline> outline;

    Panel() : s(seed, {vorn::px(1440), vorn::px(900)}), outline(open(s)) {}

    // Static because it runs in the initializer list, before outline exists. Each step relies on
    // the one before: root view, page, outline, scenes, first frame.
    static vorn::Entity<Outline> open(bench::SignedWorkspace& s)
    {
        s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
        s.update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::Page{std::string(project), "page-salt-road-1"}, window, c);
        });
        (void)s.cx.run_until([&] {
            // The view can be open before its draft is there, so both are checked before the
            // outline is toggled.
            return s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App& app) {
                auto view = w.open_view();
                return view && app.read_entity(*view).draft() != nullptr;
            });
        }, 2'000'000);
        // This flips the outline's state, so it counts on a new workspace starting with it hidden;
        // the next line dereferences the shown outline.
        s.update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) { w.toggle_outline(window, c); });
        auto outline = *s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App&) { return w.shown_outline(); });
        (void)s.cx.run_until([&] {
            // Waits for the end of loading and for all 20 * 25 = 500 scenes, so no benchmark
            // measures a partly filled list.
            return s.cx.read_entity(outline, [](Outline const& o, vorn::App&) { return !OutlineTestView::of(o).loading && OutlineTestView::of(o).scenes.size() == pages * scenes_per_page; });
        }, 2'000'000);
        // Work still queued runs now, and the first frame is drawn after it, so neither falls into
        // the first timed iteration.
        s.cx.run_until_parked();
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        return outline;
    }
    // Calls f with the outline, its window and its context. It draws nothing itself, so a change
    // shows only at the next draw().
    template <typename F>
    void act(F&& f)
    {
        s.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(outline, [&](Outline& o, vorn::Context<Outline>& c) { f(o, window, c); });
        });
    }
    void draw()
    {
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
};

void frame(benchmark::State& state)
{
    Panel panel;
    for (auto _ : state) {
        // Nothing in the outline changes; the notification alone asks for it to be rendered again.
        panel.act([](Outline&, vorn::Window&, vorn::Context<Outline>& c) { c.notify(); });
        panel.draw();
    }
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

// The list moved far up or down and the outline notified, as the wheel's listener does, so the
// frame lays out the rows that came into view.
void scrolled_frame(benchmark::State& state)
{
    Panel panel;
    float y = 0;
    for (auto _ : state) {
        // Goes -2400, 0, -2400 and so on, so the offset differs from the last frame's every time.
        // The exact comparison with 0 holds because y is only ever assigned these two constants.
        y = y == 0 ? -2400.0f : 0.0f;
        panel.act([&](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
            OutlineTestView::of(o).scroll.set_offset({vorn::px(0), vorn::px(y)});
            c.notify();
        });
        panel.draw();
    }
}
BENCHMARK(scrolled_frame)->Unit(benchmark::kMicrosecond);

void keystroke_in_place_to_frame(benchmark::State& state)
{
    Panel panel;
    panel.act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) {
        o.edit(OutlineTestView::of(o).scenes[3].key, workspace::outline::editing::SceneField::Title, window, c);
    });
    panel.draw();
    // The text area is read from the outline's editing state, which is there only once edit() has
    // opened the title.
    auto const area = panel.s.cx.read_entity(panel.outline, [](Outline const& o, vorn::App&) { return OutlineTestView::of(o).editing->area; });
    for (auto _ : state) {
        panel.s.cx.update_entity(area, [](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            // An empty range at the end makes replace an insertion. The title grows by one byte
            // per iteration, so later keystrokes work on a longer text.
            auto const end = a.content.text.size();
            a.content.replace(end, end, "w");
            // The content is changed directly, not through an input event, so the area's own
            // follow-up to an edit has to be called by hand.
            a.after_edit(c);
        });
        panel.draw();
    }
}
BENCHMARK(keystroke_in_place_to_frame)->Unit(benchmark::kMicrosecond);

// The planning card on its third step, its icon turning, over the list.
void frame_with_turning_card(benchmark::State& state)
{
    Panel panel;
    // Motion has to be allowed for the icon to turn, so this is set before the run begins.
    panel.s.cx.update([](vorn::App& app) { app.reduced_motion = false; });
    panel.act([](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).planning.run = workspace::outline::progress_card::RunState{.step = "scene_concepts", .running = true};
        OutlineTestView::of(o).planning.message = "Planning scenes: concepts";
        // Called after the run and its message are in place, so it starts from the state the card
        // is to show.
        o.follow_planning(c);
        c.notify();
    });
    panel.draw();
    for (auto _ : state) {
        panel.act([](Outline&, vorn::Window&, vorn::Context<Outline>& c) { c.notify(); });
        panel.draw();
    }
}
BENCHMARK(frame_with_turning_card)->Unit(benchmark::kMicrosecond);

// The final result of a plan of 500 scenes reaching the outline, to the frame that shows them.
void plan_of_500_to_frame(benchmark::State& state)
{
    Panel panel;
    // Built once, outside the timing, and delivered again in each iteration.
    realtime::tessaline::SceneResult result{.succeeded = true};
    for (std::uint32_t page = 1; page <= pages; ++page) {
        for (std::uint32_t order = 0; order < scenes_per_page; ++order) {
            result.scenes.push_back(realtime::tessaline::PlannedScene{.page_number = page,
                                                                      .sort_order = order,
                                                                      .title = fmt::format("Planned scene {}", order + 1),
                                                                      .summary = "The lamps are lit along the long stone quay."});
        }
    }
    int planned = 0;
    for (auto _ : state) {
        panel.act([&](Outline& o, vorn::Window&, vorn::Context<Outline>& c) {
            // Cleared each time so that the flag set by an earlier plan does not carry over to the
            // next delivery.
            OutlineTestView::of(o).planning.delivered = false;
            // The result is passed without std::move because the next iteration needs the same 500
            // scenes.
            o.planned(realtime::tessaline::SceneEvent(result), c);
        });
        panel.draw();
        // Each plan removes the kept run on the store's thread; that work runs outside the measure.
        if (++planned % 32 == 0) {
            // Runs after plans 32, 64, 96 and so on. Pausing has a cost of its own, so it is not
            // done for each plan, while the queue still holds the work of 32 plans at most.
            state.PauseTiming();
            panel.s.cx.run_until_parked();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(plan_of_500_to_frame)->Unit(benchmark::kMicrosecond);

void popover_frame(benchmark::State& state)
{
    Panel panel;
    panel.act([](Outline& o, vorn::Window& window, vorn::Context<Outline>& c) { o.open_settings(window, c); });
    // Lets the work that opening started finish, and draws once, before the popover's view is read
    // and timed.
    panel.s.cx.run_until_parked();
    panel.draw();
    auto const popover = panel.s.cx.read_entity(panel.outline, [](Outline const& o, vorn::App&) { return OutlineTestView::of(o).menu.open->view; });
    for (auto _ : state) {
        // Notifies the popover's own entity, not the outline, so the frame measured is one the
        // popover asked for.
        panel.s.with_window([&](vorn::Window&, vorn::App& app) { app.notify(popover.entity_id()); });
        panel.draw();
    }
}
BENCHMARK(popover_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
