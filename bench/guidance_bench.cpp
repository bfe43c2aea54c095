#include <benchmark/benchmark.h>

#include <string>

#include "api/vael/context.h"
#include "api/vael/page_blocks.h"
#include "companion/guidance/demonstration/recipes/passage.h"

// The Rewrite recipe chooses its passage from the open page's blocks, once a step, on the main
// thread. The context lists at most `max_blocks` of a page, however long; here every one but the
// last is 600 blanks, the worst case: each is read to its end before the one with text. It must
// stay well within a frame (2 ms).
namespace {

api::vael::context::Document long_page_blocks()
{
    api::vael::context::Document page;
    std::uint32_t at = 0;
    std::string const paragraph(600, 'w');
    for (std::size_t i = 0; i < api::vael::context::max_blocks; ++i) {
        bool const last = i + 1 == api::vael::context::max_blocks;
        std::string text = last ? paragraph : std::string(600, ' ');
        if (last) {
            for (std::size_t c = 5; c < text.size(); c += 6) {
                text[c] = ' ';
            }
        }
        auto const length = static_cast<std::uint32_t>(text.size());
        page.blocks.push_back({"block-" + std::to_string(i), "paragraph", at + 1, at + 1 + length, std::move(text)});
        at += length + 2;
    }
    return page;
}

void ChoosePassage(benchmark::State& state)
{
    auto const page = long_page_blocks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace::vael::guidance::demonstration::recipes::rewrite::choose_passage(page));
    }
}
BENCHMARK(ChoosePassage);


}  // namespace
