// Finding a quoted passage once in the open page: the page read into text with a position per
// character, the quote searched for, a second occurrence ruled out and the range read back. It
// runs on every hover of a pointer and for every margin marker, on a 100,000-word page here.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "workspace/chat/target_preview/page_text.h"

namespace {

constexpr std::size_t page_words = 100'000;
constexpr std::size_t paragraph_words = 100;

// Paragraphs of prose from a few words in turn, each numbered so that a quote naming its number
// occurs once.
document::Document long_page()
{
    static constexpr char const* words[] = {"the", "harbour", "kept", "its", "lamps", "lit", "while", "Mara",
                                            "counted", "boats", "against", "a", "grey", "tide", "and", "waited"};
    using document::Node;
    using document::NodeKind;
    std::vector<Node> blocks;
    for (std::size_t start = 0; start < page_words; start += paragraph_words) {
        std::string text = "Paragraph " + std::to_string(start / paragraph_words) + " begins.";
        for (std::size_t i = start + 2; i < start + paragraph_words; ++i) {
            text += ' ';
            text += words[i % std::size(words)];
        }
        blocks.push_back(Node::element_node(NodeKind::paragraph(), {Node::text_node(text + ".")}));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(blocks)));
}

void BM_FindOnce(benchmark::State& state)
{
    auto const page = long_page();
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
