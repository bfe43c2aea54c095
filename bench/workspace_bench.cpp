// The workspace's own steps on the main thread, against the stand-in on this machine: a move
// between two pages of a 1,000-page project that the read-ahead cache holds (navigate, arrive and
// the opening of the page; the reading of pages is not part of it), and a created then deleted
// project applied in a library of 1,000 projects with a history of 1,000 places.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "api/bridge/on_main.h"
#include "api/http_client.h"
#include "api/call.h"
#include "auth/firebase.h"
#include "editor/init.h"
#include "testing/service/identity_area.h"
#include "testing/service/projects_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "workspace/connection/connection.h"
#include "workspace/library/library.h"
#include "workspace/local/local_store.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace {

using workspace::Workspace;
using workspace::navigation::Place;

constexpr int many = 1000;
constexpr std::string_view bench_project = "project-bench";

std::string page_id(int i) { return fmt::format("page-bench-{:04}", i); }

// A folder of its own for the store file, removed afterwards.
struct Folder {
    Folder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        path = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The stand-in holding `many` more projects, one of them with `many` pages; a writer signed in;
// a workspace over them in a window of the test platform, with the library read.
struct Signed {
    Signed()
        : service(standin::Service::start()),
          runtime(api::IoRuntime::start(1)),
          http(api::http_client_builder().value().build(*runtime).value()),
          cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(ORLITH_TEST_FONTS_CONF))),
          platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        auto const& identity = service->area<standin::IdentityArea>();
        auto firebase = auth::Firebase::with_endpoints(
                            *http, identity.web_key, *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                            *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                            .value();
        {
            auto lock = service->lock();
            service->area<standin::IdentityArea>().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Ada", std::nullopt};
            auto& library = service->area<standin::ProjectsArea>().library();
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
        auto session = api::wait(firebase.sign_in_with_password("writer@example.com", "correct horse 1")).value();
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        workspace::connection::Connection connection(std::move(client), auth::SignedIn::create(firebase, std::move(session)), std::nullopt);
        store.emplace(*storage::Store::open(folder.path / "orlith.sqlite"));

        platform->size = {vorn::px(1200), vorn::px(800)};
        handle = cx.update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*runtime});
            theme::init(theme::ThemePreference::Light, app);
            editor::init(app);
            return vorn::add_test_window(app, platform);
        });
        with_window([&](vorn::Window& window, vorn::App& app) {
            entity = app.new_entity<Workspace>([&](vorn::Context<Workspace>& c) {
                return Workspace::create(std::move(connection), workspace::local::LocalStore::open(*store), window, c);
            });
        });
        (void)cx.run_until([&] { return library_known(); }, 2'000'000);
    }
    ~Signed()
    {
        entity.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        // The worker may hold the last copies of the client; it lets go before the runtime goes.
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    template <typename F>
    void with_window(F&& f)
    {
        cx.update_window(*handle, f);
    }
    template <typename F>
    void update(F&& f)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*entity, [&](Workspace& w, vorn::Context<Workspace>& c) { f(w, window, c); });
        });
    }
    bool library_known()
    {
        return cx.read_entity(*entity, [](Workspace const& w, vorn::App& app) {
            return app.read_entity(w.library()).projects().known() != nullptr;
        });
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
        (void)cx.run_until([&] { return loaded_page() == page; }, 2'000'000);
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    Folder folder;
    std::optional<storage::Store> store;
    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<Workspace>> entity;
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
