// Chat answers on the CPU. An answer is read into blocks on every frame it is drawn, also while it
// streams in, so reading a 20,000-character answer still arriving (its passage and code fence
// open) must stay well within a frame; and a frame of a long formatted answer with three passages,
// read, laid out, prepainted and painted into the scene, as after each streamed word.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/kit_screen.h"
#include "vorn/elements/div.h"
#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/view.h"

namespace {

using namespace std::chrono_literals;
using namespace workspace::chat::markdown;

// Sections of an answer in turn, with a passage every third section, until `length` characters.
std::string answer(std::size_t length, std::size_t passages)
{
    std::string text;
    std::size_t section = 0;
    while (text.size() < length) {
        text += "## Part " + std::to_string(++section) + "\n\n";
        text += "The harbour keeps **its tide tables** in the *old* ledger, and [the notes](https://example.com/notes) say "
                "that `Mara` lights the lamp at dusk, whatever the weather does to the boats.\n\n";
        text += "- The quay at dawn\n  - nets drying\n- [x] Name the ferry\n- [ ] Check the tide\n\n";
        text += "> Keep the harbour quiet until the storm breaks.\n\n";
        if (section % 3 == 0 && passages > 0) {
            --passages;
            text += "<!-- passage:start -->\nThe lamp swung once in the wind, and Mara counted the boats coming home. "
                    "She did not count the last one.\n\nThe sea kept it.\n<!-- passage:end -->\n\n";
        }
        text += "| Boat | Skipper |\n|---|---|\n| Gull | Aren |\n| Tern | Ilse |\n\n";
    }
    return text;
}

void BM_ReadStreamingAnswer(benchmark::State& state)
{
    // Cut where a passage and a code fence are still open, so both repairs apply.
    std::string text = answer(19'900, 100).substr(0, 19'900) + "\n<!-- passage:start -->\nStill arriving\n```\ncode";
    text.resize(20'000, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(blocks::read(text, true));
    }
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadStreamingAnswer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_LongAnswerFrame(benchmark::State& state)
{
    std::string const source = answer(6'000, 3);
    bench::Screen screen([&](vorn::Window&, vorn::App&) {
        view::Markdown markdown{vorn::ElementId("chat-markdown"), util::SharedString(source)};
        markdown.on_insert = std::make_shared<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>(
            [](std::string const&, vorn::Window&, vorn::App&) {});
        return vorn::into_any_element(vorn::div().size_full().p(vorn::rems(1.0f)).child(std::move(markdown)));
    });
    for (int i = 0; i < 3; ++i) {
        screen.draw();
        screen.cx.run_until_parked();
    }
    for (auto _ : state) {
        screen.cx.advance_clock(16ms);
        screen.draw();
    }
    state.counters["characters"] = static_cast<double>(source.size());
}
BENCHMARK(BM_LongAnswerFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
