// Keeping a large draft and reading a thousand cached pages.

#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "storage/store.h"

namespace {

// A store in a fresh temporary folder, removed at the end.
class TempStore {
public:
    TempStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        auto store = storage::Store::open(folder_ / "orlith.sqlite");
        if (!store) {
            std::abort();
        }
        store_.emplace(std::move(*store));
    }
    ~TempStore() { std::filesystem::remove_all(folder_); }

    storage::Store const& store() const { return *store_; }

private:
    std::filesystem::path folder_;
    std::optional<storage::Store> store_;
};

// The writing view keeps the whole page as it is typed; a long chapter is about a megabyte of
// document JSON. One keep: connection, upsert, commit.
void keep_draft_1mb(benchmark::State& state)
{
    TempStore temp;
    std::string content = R"({"content":{"type":"doc","content":[)";
    while (content.size() < 1'000'000) {
        content += R"({"type":"paragraph","content":[{"type":"text","text":"The rain had not stopped since morning, and the road was a river."}]},)";
    }
    content += R"({"type":"paragraph"}]}})";
    storage::drafts::Draft draft{"page", "project", 42, std::move(content), {}};
    for (auto _ : state) {
        auto write = temp.store().keep_draft("user", draft);
        if (!write) {
            state.SkipWithError(write.error().debug().c_str());
            break;
        }
        benchmark::DoNotOptimize(write);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * draft.content.size()));
}
BENCHMARK(keep_draft_1mb)->Unit(benchmark::kMillisecond);

// The library shows a project's kept page list before the service answers.
void read_cached_pages_1000(benchmark::State& state)
{
    TempStore temp;
    std::vector<api::pages::Page> pages;
    for (int i = 0; i < 1000; ++i) {
        pages.push_back(api::pages::Page{fmt::format("page-{:04}-7c9e6679-7425-40de-944b", i), "project-1", i,
                                      fmt::format("Chapter {}: The Long Road Home", i), 1000u + i,
                                      util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'704'164'645 + i)),
                                                        123'000'000, {}}});
    }
    if (!temp.store().keep_pages("user", "project-1", pages)) {
        state.SkipWithError("the pages could not be kept");
        return;
    }
    for (auto _ : state) {
        auto read = temp.store().pages("user", "project-1");
        if (!read || !*read || (*read)->size() != 1000) {
            state.SkipWithError("the pages could not be read");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(read_cached_pages_1000)->Unit(benchmark::kMillisecond);

}  // namespace
