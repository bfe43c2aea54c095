// The workspace's own steps on the main thread, against the stand-in on this machine: a move
// between two pages of a 1,000-page project that the read-ahead cache holds (navigate, arrive and
// the opening of the page; the reading of pages is not part of it), and a created then deleted
// project applied in a library of 1,000 projects with a history of 1,000 places.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <optional>
#include <string>

#include "bench/signed_workspace.h"
#include "bench/wait_for.h"
#include "testing/service/projects_area.h"
#include "workspace/writing_view/writing_view.h"

namespace {

using workspace::Workspace;
using workspace::navigation::Place;

constexpr int many = 1000;
constexpr std::string_view bench_project = "project-bench";

std::string page_id(int i) { return fmt::format("page-bench-{:04}", i); }

// The stand-in holding `many` more projects, one of them with `many` pages; a writer signed in;
// a workspace over them in a window of the test platform, with the library read.
struct Signed : bench::SignedWorkspace {
    Signed() : SignedWorkspace(seed) {}

    static void seed(standin::Service& service)
    {
        auto& library = service.area<standin::ProjectsArea>().library();
        for (int i = 0; i < many; ++i) {
            standin::Json project = library.projects.front();
            project["id"] = i == 0 ? std::string(bench_project) : fmt::format("project-more-{:04}", i);
            project["title"] = fmt::format("Project number {}", i + 1);
            library.projects.push_back(std::move(project));
        }
        for (int i = 0; i < many; ++i) {
            library.pages.push_back(standin::Json{{"id", page_id(i)},
                                                  {"project_id", bench_project},
                                                  {"sort_order", i},
                                                  {"title", fmt::format("Chapter {}", i + 1)},
                                                  {"word_count", 9},
                                                  {"updated_at", "2025-03-12T18:40:00Z"}});
            library.contents[page_id(i)] = standin::StoredContent{
                R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"The lamps came on one by one along the weir."}]}]}})",
                1};
        }
    }

    std::optional<std::string> loaded_page()
    {
        return cx.read_entity(*entity, [](Workspace const& w, vorn::App& app) -> std::optional<std::string> {
            auto view = w.open_view();
            if (!view || app.read_entity(*view).draft() == nullptr) {
                return std::nullopt;
            }
            return app.read_entity(*view).page().id;
        });
    }
    void go_and_wait(Place place, std::string const& page)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(place, window, c); });
        bench::wait_for(cx, fmt::format("page {} to load", page), [&] { return loaded_page() == page; });
    }
};

void BM_MoveBetweenTwoCachedPages(benchmark::State& state)
{
    Signed s;
    Place const pages[] = {Place::Page{std::string(bench_project), page_id(500)}, Place::Page{std::string(bench_project), page_id(501)}};
    // Both pages read once: each move from now on leaves one to the cache and takes the other.
    s.go_and_wait(pages[0], page_id(500));
    s.go_and_wait(pages[1], page_id(501));
    s.go_and_wait(pages[0], page_id(500));
    std::size_t next = 1;
    for (auto _ : state) {
        s.update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(pages[next], window, c); });
        state.PauseTiming();
        if (s.loaded_page() != page_id(500 + int(next))) {
            state.SkipWithError("the page did not open from the cache");
            break;
        }
        // The last-page request and the read-around run off the measured move.
        s.cx.run_until_parked();
        next = 1 - next;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveBetweenTwoCachedPages)->Unit(benchmark::kMillisecond);

void BM_CreatedThenDeletedProject(benchmark::State& state)
{
    Signed s;
    // A thousand places behind the library home.
    s.update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        for (int i = 0; i < many; ++i) {
            w.navigate(Place::Settings{std::uint8_t(i % 2)}, window, c);
        }
        w.navigate(Place::Library{}, window, c);
    });
    s.cx.run_until_parked();
    int made = 0;
    for (auto _ : state) {
        api::projects::CreatedProject created;
        created.project.id = fmt::format("project-made-{}", made++);
        created.project.title = "Untitled Project";
        created.page.id = created.project.id + "-page";
        created.page.project_id = created.project.id;
        auto const id = created.project.id;
        s.update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.created_project(std::move(created), window, c);
            w.deleted_project(id, false, window, c);
        });
        state.PauseTiming();
        s.cx.run_until_parked();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatedThenDeletedProject)->Unit(benchmark::kMillisecond);

}  // namespace
