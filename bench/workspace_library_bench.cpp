// The library and the search palette over 1,000 projects and 10,000 pages on the stand-in: a
// keystroke in the palette (the edit, the search it schedules and an answer of 1,000 hits made into
// rows), the palette's frame showing those hits at the top and scrolled, the projects by recency,
// choosing the page to open in a 10,000-page listing, and the read-ahead cache kept full.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/kit_screen.h"
#include "bench/library_seed.h"
#include "bench/signed_in_service.h"
#include "theme/palette.h"
#include "workspace/library/library.h"
#include "workspace/page_contents/page_contents.h"
#include "workspace/search/palette.h"

namespace {

using namespace std::chrono_literals;
using workspace::search::hit_row::Group;
using workspace::search::palette::SearchPalette;
using workspace::search::palette::Shown;

struct Seeded : bench::SignedInService {
    Seeded()
    {
        auto lock = service->lock();
        bench::seed_large_library(library());
    }
};

Seeded& seeded()
{
    static Seeded service;
    return service;
}

// The palette in the kit's screen, its answer to "tide" shown.
struct Palette {
    Palette()
        : screen([this](vorn::Window&, vorn::App&) {
              auto root = vorn::div().size_full();
              if (palette) {
                  root = std::move(root).child(vorn::AnyView(*palette));
              }
              return vorn::into_any_element(std::move(root));
          })
    {
        screen.cx.update([](vorn::App& app) { app.set_global(api::GlobalRuntime{*seeded().runtime}); });
        auto connection = seeded().connect();
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            palette = app.new_entity<SearchPalette>(
                [&](vorn::Context<SearchPalette>& cx) { return SearchPalette::create(connection, std::nullopt, window, cx); });
        });
        screen.draw();
        screen.cx.update_entity(*palette, [](SearchPalette& p, vorn::Context<SearchPalette>& cx) { p.search("tide", {}, cx); });
        answered = screen.cx.run_until([&] {
            auto const* shown = std::get_if<Shown>(&bench::state_of(screen.cx, *palette).results());
            return shown && shown->query == "tide";
        });
        screen.draw();
    }
    ~Palette() { palette.reset(); }

    Shown const& shown() { return std::get<Shown>(bench::state_of(screen.cx, *palette).results()); }

    std::optional<vorn::Entity<SearchPalette>> palette;
    bench::Screen screen;
    bool answered = false;
};

void BM_PaletteKeystroke(benchmark::State& state)
{
    Palette palette;
    if (!palette.answered || palette.shown().hits.size() != 1000) {
        state.SkipWithError("the stand-in did not answer with 1,000 hits");
        return;
    }
    std::vector<api::search::SearchHit> hits;
    for (auto const& listed : palette.shown().hits) {
        hits.push_back(listed.hit);
    }
    std::size_t typed = 0;
    for (auto _ : state) {
        // The last letter typed over, so that every keystroke changes the query.
        std::string_view const letter = typed++ % 2 == 0 ? "s" : "e";
        palette.screen.platform->input_handler->replace_text_in_range(vorn::Utf16Range{3, 4}, letter);
        std::string const query = fmt::format("tid{}", letter);
        benchmark::DoNotOptimize(workspace::search::hit_row::listed(Group::Pages, hits, query));
    }
}
BENCHMARK(BM_PaletteKeystroke)->Unit(benchmark::kMillisecond);

void BM_PaletteFrame(benchmark::State& state)
{
    Palette palette;
    if (!palette.answered) {
        state.SkipWithError("the stand-in did not answer");
        return;
    }
    for (auto _ : state) {
        palette.screen.draw();
    }
}
BENCHMARK(BM_PaletteFrame)->Unit(benchmark::kMillisecond);

// Each frame follows a scroll of about two rows somewhere in the middle of the hits.
void BM_PaletteFrameScrolled(benchmark::State& state)
{
    Palette palette;
    if (!palette.answered) {
        state.SkipWithError("the stand-in did not answer");
        return;
    }
    auto scroll = bench::state_of(palette.screen.cx, *palette.palette).scroll();
    float const middle = scroll.max_offset().height.value / 2;
    int step = 0;
    for (auto _ : state) {
        scroll.set_offset({vorn::px(0.0f), vorn::px(-(middle + static_cast<float>(step++ % 40) * 90.0f))});
        palette.screen.draw();
    }
}
BENCHMARK(BM_PaletteFrameScrolled)->Unit(benchmark::kMillisecond);

// The library read from the stand-in, with the application it lives in.
struct LibraryOf {
    LibraryOf()
    {
        cx.update([](vorn::App& app) { app.set_global(api::GlobalRuntime{*seeded().runtime}); });
        auto connection = seeded().connect();
        library = cx.new_entity<workspace::library::Library>([&](vorn::Context<workspace::library::Library>& c) {
            return workspace::library::Library::create(
                workspace::local::LibraryCache{workspace::local::LocalStore::closed(util::SharedString("benchmark")),
                                               util::SharedString(connection.signed_in().user_id())},
                connection, c);
        });
        listed = cx.run_until([&] {
            auto const* list = bench::state_of(cx, *library).projects().known();
            return list && list->size() == 1000;
        });
    }
    ~LibraryOf()
    {
        library.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    vorn::TestAppContext cx;
    std::optional<vorn::Entity<workspace::library::Library>> library;
    bool listed = false;
};

void BM_RecentProjects(benchmark::State& state)
{
    LibraryOf of;
    if (!of.listed) {
        state.SkipWithError("the stand-in's 1,000 projects did not arrive");
        return;
    }
    auto const& library = bench::state_of(of.cx, *of.library);
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.recent_projects());
    }
}
BENCHMARK(BM_RecentProjects)->Unit(benchmark::kMicrosecond);

// The project's last opened page is the listing's last, so the whole listing is looked through.
void BM_ChoosingInTenThousandPages(benchmark::State& state)
{
    std::vector<workspace::library::Page> pages(10'000);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].id = fmt::format("page-{:05}", i);
        pages[i].project_id = "project-0000";
        pages[i].title = fmt::format("Chapter {}", i + 1);
    }
    std::optional<workspace::library::PageId> const last_opened = pages.back().id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace::library::choose_page(pages, workspace::library::LastOpened{}, last_opened, false));
    }
}
BENCHMARK(BM_ChoosingInTenThousandPages)->Unit(benchmark::kMicrosecond);

// A page read ahead into a full cache: the earliest kept read goes to make room, and the page is
// taken out again as opening it would.
void BM_PageContentsFull(benchmark::State& state)
{
    using workspace::page_contents::PageContents;
    vorn::TestAppContext cx;
    cx.update([](vorn::App& app) { app.set_global(api::GlobalRuntime{*seeded().runtime}); });
    auto contents = cx.new_entity<PageContents>([](vorn::Context<PageContents>&) {
        return PageContents(workspace::local::LocalStore::closed(util::SharedString("benchmark")), seeded().connect());
    });
    auto read = [] {
        return workspace::page_contents::ReadPage{workspace::writing_view::loading::Failed{connection::RequestError::stopped(), std::nullopt},
                                                  1};
    };
    std::size_t next = 0;
    cx.update_entity(contents, [&](PageContents& c, vorn::Context<PageContents>& pc) {
        for (; next < workspace::page_contents::limit; ++next) {
            c.insert("project-0000", fmt::format("page-{:05}", next), read(), pc);
        }
    });
    for (auto _ : state) {
        cx.update_entity(contents, [&](PageContents& c, vorn::Context<PageContents>& pc) {
            std::string const page = fmt::format("page-{:05}", next++);
            c.insert("project-0000", page, read(), pc);
            benchmark::DoNotOptimize(c.take(page, pc));
            c.insert("project-0000", page, read(), pc);
        });
    }
    state.counters["entries"] = static_cast<double>(bench::state_of(cx, contents).size());
    cx.release_app();
    cx.run_until_parked();
}
BENCHMARK(BM_PageContentsFull)->Unit(benchmark::kMicrosecond);

}  // namespace
