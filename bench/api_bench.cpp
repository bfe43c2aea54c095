#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "api/client.h"
#include "testing/service/library.h"

// What the writer waits on when the service answers: the content of a long page, the library's
// project list, a full canvas; and what a save of that long page writes.
namespace {

using standin::Json;

// The 100,000-word draft as the service stores it.
std::string const& long_page_content()
{
    static std::string const text = [] {
        auto library = standin::seeded_library();
        return library.content("page-long-winter-draft")->text;
    }();
    return text;
}

void read_long_page_content(benchmark::State& state)
{
    std::string const body = Json{{"content", long_page_content()}, {"revision", 57}, {"live", false}}.dump();
    for (auto _ : state) {
        auto content = api::decode<api::pages::PageContent>(200, body);
        if (!content) {
            state.SkipWithError(content.error().debug().c_str());
            break;
        }
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_long_page_content)->Unit(benchmark::kMillisecond);

void write_long_page_save_body(benchmark::State& state)
{
    std::string const& content = long_page_content();
    for (auto _ : state) {
        auto body = api::pages::save_body("project-long-winter", content, 57, std::nullopt);
        if (!body) {
            state.SkipWithError(body.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(write_long_page_save_body)->Unit(benchmark::kMillisecond);

// A library of 1,000 projects with every key the service sends.
void read_1000_projects(benchmark::State& state)
{
    auto const library = standin::seeded_library();
    Json projects = Json::array();
    for (int i = 0; i < 1000; ++i) {
        Json project = library.projects[static_cast<std::size_t>(i) % library.projects.size()];
        project["id"] = fmt::format("7c9e6679-7425-40de-944b-e07fc1f9{:04}", i);
        project["title"] = fmt::format("{} {}", project["title"].get<std::string>(), i);
        projects.push_back(std::move(project));
    }
    std::string const body = Json{{"projects", projects}}.dump();
    for (auto _ : state) {
        auto list = api::decode<api::projects::ProjectList>(200, body);
        if (!list || list->projects.size() != 1000) {
            state.SkipWithError("the project list did not read");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_1000_projects)->Unit(benchmark::kMillisecond);

// A canvas of 1,000 cards of every kind, with attributes, tags and aliases.
void read_1000_cards(benchmark::State& state)
{
    auto library = standin::seeded_library();
    auto const& seeded = library.canvases["project-salt-road"].cards;
    Json cards = Json::array();
    for (int i = 0; i < 1000; ++i) {
        Json card = seeded[static_cast<std::size_t>(i) % seeded.size()];
        card["id"] = fmt::format("card-{:04}-7425-40de-944b", i);
        card["position_x"] = 12.5 * i;
        card["z_index"] = i;
        cards.push_back(std::move(card));
    }
    std::string const body = Json{{"cards", cards}}.dump();
    for (auto _ : state) {
        auto list = api::decode<api::canvas::CardList>(200, body);
        if (!list || list->cards.size() != 1000) {
            state.SkipWithError("the card list did not read");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_1000_cards)->Unit(benchmark::kMillisecond);

}  // namespace
