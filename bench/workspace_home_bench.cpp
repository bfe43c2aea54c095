// The library home on the CPU with 1,000 and 10,000 projects, one in ten of them pinned, and the
// project sidebar of a project of a thousand pages read from the stand-in: a whole frame laid out,
// prepainted and painted into the scene at the top, after scrolling into the middle, and as the
// first frame of a fresh window. The home's frames should hardly grow with the library: only the
// rows in view are built, in the first frame too (`BM_HomeFirstFrameTenToOne` gives the ratio of
// the two libraries' first frames, timed in turn). The cases that hold a library say the most
// resident memory the process held in them (`peak_MB`) and the heap the case holds at its end
// (`heap_MB`: the library, its window and its frames); the sidebar's cases say what of the heap the
// stand-in started with its large library holds (`standin_MB`).

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/kit_screen.h"
#include "bench/library_seed.h"
#include "bench/peak_memory.h"
#include "bench/signed_in_service.h"
#include "editor/init.h"
#include "workspace/home/home.h"
#include "workspace/library/library.h"
#include "workspace/local/local_store.h"
#include "workspace/workspace.h"

namespace {

using namespace workspace::home;

struct Library {
    explicit Library(int count)
    {
        projects.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            api::projects::Project p;
            p.id = fmt::format("project-{:04}", i);
            p.title = fmt::format("Project number {}", i + 1);
            p.genre = i % 3 == 0 ? std::optional<std::string>("Mystery") : std::nullopt;
            p.is_pinned = i < count / 10;
            p.updated_at = util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000 - i * 3'600)), 0, {}};
            projects.push_back(std::move(p));
        }
        facts = fresh_facts();
    }
    // What the home shows of the projects, with a scroll and places of its own, as a window that
    // has not drawn the home yet holds them.
    std::shared_ptr<HomeFacts> fresh_facts() const
    {
        auto made = std::make_shared<HomeFacts>();
        made->greeting = "Good morning, Ada";
        made->projects_known = true;
        made->now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        for (auto const& p : projects) {
            made->recent.push_back(&p);
            if (p.is_pinned) {
                made->pinned.push_back({&p, nullptr, util::SharedString("The lamps came on one by one along the weir.")});
            }
        }
        return made;
    }
    std::vector<api::projects::Project> projects;
    std::shared_ptr<HomeFacts> facts;
};

std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> home_of(Library& library)
{
    return [facts = library.facts](vorn::Window& window, vorn::App& app) {
        auto const none = [](vorn::Window&, vorn::App&) {};
        auto const none_for = [](ProjectId const&, vorn::Window&, vorn::App&) {};
        HomeHandlers handlers{none, none, none, none, none_for, none_for, none_for, none_for, {}};
        return vorn::into_any_element(vorn::div().size_full().flex().flex_col().child(render_home(*facts, handlers, window, app)));
    };
}

bench::Screen home_screen(Library& library) { return bench::Screen(home_of(library)); }

// The memory of a case: the process's peak resident size in it (the high-water mark set back as it
// begins), and the heap the case holds as it ends over what was held before it.
struct CaseMemory {
    CaseMemory() : heap_at_start(bench::heap_in_use_mb()) { bench::reset_peak_resident(); }
    void report(benchmark::State& state) const
    {
        state.counters["peak_MB"] = bench::peak_resident_mb();
        state.counters["heap_MB"] = bench::heap_in_use_mb() - heap_at_start;
    }
    double heap_at_start;
};

void BM_HomeFrame(benchmark::State& state)
{
    CaseMemory const memory;
    Library library(static_cast<int>(state.range(0)));
    auto screen = home_screen(library);
    screen.draw();
    for (auto _ : state) {
        screen.draw();
    }
    memory.report(state);
}
BENCHMARK(BM_HomeFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The home's first frame in a fresh window: no row has been placed yet, so the home builds the
// rows the window could show wherever the grids begin.
void BM_HomeFirstFrame(benchmark::State& state)
{
    CaseMemory const memory;
    Library library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        library.facts = library.fresh_facts();
        auto screen = std::make_unique<bench::Screen>(home_of(library));
        state.ResumeTiming();
        screen->draw();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    memory.report(state);
}
BENCHMARK(BM_HomeFirstFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The first frames of the two libraries timed in turn within each iteration, so that both meet
// the same load: `x_10k` is the median of the iterations' own ratios (the aim is within 3x).
void BM_HomeFirstFrameTenToOne(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Library thousand(1'000);
    Library ten_thousand(10'000);
    std::vector<double> ratios;
    std::vector<double> thousand_ms;
    std::vector<double> ten_thousand_ms;
    auto const first_frame = [&](Library& library) {
        library.facts = library.fresh_facts();
        auto screen = std::make_unique<bench::Screen>(home_of(library));
        auto const start = Clock::now();
        screen->draw();
        std::chrono::duration<double, std::milli> const took = Clock::now() - start;
        return took.count();
    };
    // The first window of the program shapes its texts afresh: both libraries are drawn once first.
    first_frame(thousand);
    first_frame(ten_thousand);
    for (auto _ : state) {
        double const one = first_frame(thousand);
        double const ten = first_frame(ten_thousand);
        thousand_ms.push_back(one);
        ten_thousand_ms.push_back(ten);
        ratios.push_back(ten / one);
    }
    auto median = [](std::vector<double>& values) {
        auto const middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    state.counters["x_10k"] = median(ratios);
    state.counters["ms_1k"] = median(thousand_ms);
    state.counters["ms_10k"] = median(ten_thousand_ms);
}
BENCHMARK(BM_HomeFirstFrameTenToOne)->Unit(benchmark::kMillisecond);

// Each frame follows a scroll of one row's height somewhere in the continue-writing rows.
void BM_HomeFrameScrolled(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    auto screen = home_screen(library);
    screen.draw();
    auto scroll = library.facts->scroll;
    float const middle = scroll.max_offset().height.value / 2;
    int step = 0;
    for (auto _ : state) {
        scroll.set_offset({vorn::px(0.0f), vorn::px(-(middle + static_cast<float>(step++ % 40) * 99.0f))});
        screen.draw();
    }
}
BENCHMARK(BM_HomeFrameScrolled)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The workspace over the stand-in's large library, its sidebar showing the pages of the project
// with a thousand of them.
struct ProjectSidebar {
    ProjectSidebar()
        : standin_mb([this] {
              auto lock = service.service->lock();
              bench::seed_large_library(service.library());
              return bench::heap_in_use_mb() - heap_before;
          }()),
          screen([this](vorn::Window& window, vorn::App& app) {
              auto column = vorn::div().w(vorn::rems(18)).h_full().flex().flex_col();
              if (workspace) {
                  column = std::move(column).child(workspace->update(app, [&](workspace::Workspace& w, vorn::Context<workspace::Workspace>& cx) {
                      return w.render_project_nav(bench::first_project, window, cx);
                  }));
              }
              return vorn::into_any_element(vorn::div().size_full().flex().child(std::move(column)));
          })
    {
        screen.cx.update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*service.runtime});
            editor::init(app);
        });
        auto connection = service.connect();
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            workspace = app.new_entity<workspace::Workspace>([&](vorn::Context<workspace::Workspace>& cx) {
                return workspace::Workspace::create(connection, workspace::local::LocalStore::closed(util::SharedString("benchmark")), window, cx);
            });
        });
        auto const library = bench::state_of(screen.cx, *workspace).library();
        listed = screen.cx.run_until([&] { return bench::state_of(screen.cx, library).projects().known() != nullptr; });
        screen.cx.update_entity(library, [](workspace::library::Library& l, vorn::Context<workspace::library::Library>& cx) {
            l.open_project(bench::first_project, std::nullopt, cx);
        });
        listed = listed && screen.cx.run_until([&] {
            auto const& open = bench::state_of(screen.cx, library).open();
            auto const* pages = open ? open->pages.known() : nullptr;
            return pages && pages->size() == 1000;
        });
        screen.draw();
    }
    ~ProjectSidebar() { workspace.reset(); }

    // A frame in which the sidebar draws afresh, as after a scroll of its list or a change of its
    // pages: unchanged, it would be drawn from its last frame's output.
    void draw_afresh()
    {
        screen.with_window([](vorn::Window& window, vorn::App&) { window.refresh(); });
        screen.draw();
    }

    // The heap before the stand-in started, and what the stand-in with its large library added.
    double heap_before = bench::heap_in_use_mb();
    bench::SignedInService service;
    double standin_mb = 0.0;
    std::optional<vorn::Entity<workspace::Workspace>> workspace;
    bench::Screen screen;
    bool listed = false;
};

void BM_ProjectSidebarThousandPages(benchmark::State& state)
{
    CaseMemory const memory;
    ProjectSidebar sidebar;
    if (!sidebar.listed) {
        state.SkipWithError("the stand-in's 1,000 pages did not arrive");
        return;
    }
    for (auto _ : state) {
        sidebar.draw_afresh();
    }
    memory.report(state);
    state.counters["standin_MB"] = sidebar.standin_mb;
}
BENCHMARK(BM_ProjectSidebarThousandPages)->Unit(benchmark::kMillisecond);

// Each frame follows a scroll of a row and a half somewhere in the middle of the pages.
void BM_ProjectSidebarScrolled(benchmark::State& state)
{
    CaseMemory const memory;
    ProjectSidebar sidebar;
    if (!sidebar.listed) {
        state.SkipWithError("the stand-in's 1,000 pages did not arrive");
        return;
    }
    auto scroll = bench::state_of(sidebar.screen.cx, *sidebar.workspace).pages_scroll();
    float const middle = scroll.max_offset().height.value / 2;
    int step = 0;
    for (auto _ : state) {
        scroll.set_offset({vorn::px(0.0f), vorn::px(-(middle + static_cast<float>(step++ % 40) * 48.0f))});
        sidebar.draw_afresh();
    }
    memory.report(state);
    state.counters["standin_MB"] = sidebar.standin_mb;
}
BENCHMARK(BM_ProjectSidebarScrolled)->Unit(benchmark::kMillisecond);

}  // namespace
