// Finding a quoted passage once in the open page: the page read into text with a position per
// character, the quote searched for, a second occurrence ruled out and the range read back. It
// runs on every hover of a pointer and for every margin marker, on a 100,000-word page here.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/long_page.h"
#include "workspace/chat/target_preview/page_text.h"

namespace {

void BM_FindOnce(benchmark::State& state)
{
    auto const page = bench::long_page();
    // Near the end, so the whole page is read before the quote is found.
    std::string const quote = "Paragraph 990 begins.";
    for (auto _ : state) {
        auto const range = workspace::chat::target_preview::find_once(page.root(), quote);
        if (!range) {
            state.SkipWithError("the quote was not found");
            return;
        }
        benchmark::DoNotOptimize(range);
    }
}
BENCHMARK(BM_FindOnce)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
