// The library home on the CPU with 1,000 and 10,000 projects, one in ten of them pinned, and the
// project sidebar of a project of a thousand pages read from the stand-in: a whole frame laid out,
// prepainted and painted into the scene at the top, after scrolling into the middle, and as the
// first frame of a fresh window. The home's frames should hardly grow with the library: only the
// rows in view are built.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/kit_screen.h"
#include "bench/library_seed.h"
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

void BM_HomeFrame(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    auto screen = home_screen(library);
    screen.draw();
    for (auto _ : state) {
        screen.draw();
    }
}
BENCHMARK(BM_HomeFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The home's first frame in a fresh window: no row has been placed yet, so every row is built.
void BM_HomeFirstFrame(benchmark::State& state)
{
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
}
BENCHMARK(BM_HomeFirstFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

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
        : screen([this](vorn::Window& window, vorn::App& app) {
              auto column = vorn::div().w(vorn::rems(18)).h_full().flex().flex_col();
              if (workspace) {
                  column = std::move(column).child(workspace->update(app, [&](workspace::Workspace& w, vorn::Context<workspace::Workspace>& cx) {
                      return w.render_project_nav(bench::first_project, window, cx);
                  }));
              }
              return vorn::into_any_element(vorn::div().size_full().flex().child(std::move(column)));
          })
    {
        {
            auto lock = service.service->lock();
            bench::seed_large_library(service.library());
        }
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

    bench::SignedInService service;
    std::optional<vorn::Entity<workspace::Workspace>> workspace;
    bench::Screen screen;
    bool listed = false;
};

void BM_ProjectSidebarThousandPages(benchmark::State& state)
{
    ProjectSidebar sidebar;
    if (!sidebar.listed) {
        state.SkipWithError("the stand-in's 1,000 pages did not arrive");
        return;
    }
    for (auto _ : state) {
        sidebar.draw_afresh();
    }
}
BENCHMARK(BM_ProjectSidebarThousandPages)->Unit(benchmark::kMillisecond);

// Each frame follows a scroll of a row and a half somewhere in the middle of the pages.
void BM_ProjectSidebarScrolled(benchmark::State& state)
{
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
}
BENCHMARK(BM_ProjectSidebarScrolled)->Unit(benchmark::kMillisecond);

}  // namespace
