// Reading along on the 100,000-word page with 200 comments in its margin. A typed character makes
// the companion walk the page's blocks afresh and look for every comment's passage (so that one
// whose passage left the page leaves the margin), within 1 ms of CPU; a finished paragraph is
// handed on with the page before it, and the words are counted at most every two seconds.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/long_page.h"
#include "companion/follow/page.h"
#include "companion/follow/watcher.h"
#include "companion/milestones/milestones.h"

namespace {

namespace page = workspace::vael::follow::page;
namespace watcher = workspace::vael::follow::watcher;

struct Passage {
    std::string paragraph;
    std::string quote;
};

// Two hundred comments spread down the page, each quoting a few words of its paragraph.
std::vector<Passage> comments_on(std::vector<page::TextBlock> const& blocks)
{
    std::vector<Passage> comments;
    for (std::size_t i = 0; i < 200; ++i) {
        auto const& block = blocks[i * blocks.size() / 200];
        comments.push_back({block.text, block.text.substr(0, block.text.find(" begins"))});
    }
    return comments;
}

void BM_TypedCharacterOnTheLongPage(benchmark::State& state)
{
    document::Document const document = bench::long_page();
    auto const comments = comments_on(page::collect_textblocks(document.root()));
    std::size_t found = 0;
    for (auto _ : state) {
        auto const blocks = page::collect_textblocks(document.root());
        found = 0;
        for (auto const& comment : comments) {
            found += page::located(blocks, comment.paragraph, comment.quote) ? 1 : 0;
        }
        benchmark::DoNotOptimize(page::caret_block(document.root(), blocks.back().from + 3));
    }
    state.counters["comments_found"] = double(found);
}
BENCHMARK(BM_TypedCharacterOnTheLongPage)->Unit(benchmark::kMicrosecond);

void BM_HandOnAtThePageEnd(benchmark::State& state)
{
    document::Document const document = bench::long_page();
    auto const last = page::caret_block(document.root(), page::collect_textblocks(document.root()).back().from + 3);
    watcher::WriterBlock const block{"pr", "p1", last->text, last->index, last->count, last->from, last->to, last->is_paragraph};
    std::size_t before = 0;
    for (auto _ : state) {
        watcher::ParagraphWatcher fresh;
        auto const handed = fresh.hand_on(block, block.index, document);
        before = handed ? handed->before.size() : 0;
    }
    state.counters["before_bytes"] = double(before);
}
BENCHMARK(BM_HandOnAtThePageEnd)->Unit(benchmark::kMicrosecond);

void BM_CountWordsOfTheLongPage(benchmark::State& state)
{
    auto const blocks = page::collect_textblocks(bench::long_page().root());
    std::uint64_t words = 0;
    for (auto _ : state) {
        words = workspace::vael::milestones::words(page::page_text(blocks));
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_CountWordsOfTheLongPage)->Unit(benchmark::kMillisecond);

}  // namespace
