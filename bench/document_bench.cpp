// The document model on a manuscript of 100,000 words in 2,000 paragraphs: typing one character
// (a step in its transaction), a run of 1,000 typed characters, writing and reading the stored
// form (beside simdjson and nlohmann merely parsing the same text, also in turn within one loop), and
// turning one version into another that differs in one word.
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "document/document.h"
#include "document/step.h"
#include "document/transaction.h"
#include "util/json_reader.h"

namespace {

using namespace document;

constexpr int paragraphs = 2000;
constexpr int words_per_paragraph = 50;

constexpr std::array<std::string_view, 16> vocabulary{
    "the",   "harbour", "light",  "fell",   "across", "quiet",   "water", "while",
    "she",   "wrote",   "slowly", "about",  "winter", "letters", "never", "answered"};

std::string word(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return std::string(vocabulary[(seed >> 16) % vocabulary.size()]);
}

// Mostly plain text with a bold or italic word now and then, a heading every fifty paragraphs.
// `changed` replaces one word of the middle paragraph, for the two versions of `change_to`.
Document manuscript(bool changed = false)
{
    std::uint32_t seed = 7;
    std::vector<Node> blocks;
    blocks.reserve(paragraphs + paragraphs / 50);
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 50 == 0) {
            blocks.push_back(Node::element(NodeKind::heading(TextAlign::Left, 2),
                                           {Node::text_node("Chapter " + std::to_string(p / 50 + 1))})
                                 .value());
        }
        std::vector<Node> inline_nodes;
        std::string run;
        for (int w = 0; w < words_per_paragraph; ++w) {
            std::string next = word(seed);
            if (changed && p == paragraphs / 2 && w == words_per_paragraph / 2) {
                next = "lantern";
            }
            bool const marked = seed % 23 == 0;
            if (marked) {
                if (!run.empty()) {
                    push_merging_text(inline_nodes, Node::text_node(run));
                    run.clear();
                }
                MarkSet const marks = MarkSet().with(seed % 2 == 0 ? Mark::bold() : Mark::italic());
                push_merging_text(inline_nodes, Node::text_node(next, marks));
                run = " ";
            } else {
                run += next;
                run += w + 1 < words_per_paragraph ? " " : ".";
            }
        }
        if (!run.empty()) {
            push_merging_text(inline_nodes, Node::text_node(run));
        }
        blocks.push_back(Node::element(NodeKind::paragraph(), std::move(inline_nodes)).value());
    }
    return Document(Node::element(NodeKind::doc(), std::move(blocks)).value());
}

Document const& page()
{
    static Document const doc = manuscript();
    return doc;
}

// A position inside the text of the middle paragraph.
Position middle_of_text(Document const& doc)
{
    Position pos = doc.content_size() / 2;
    while (position::resolve(doc, pos)->parent()->is(NodeKind::Type::Doc)) {
        ++pos;
    }
    return pos;
}

// The step the editor makes for one typed character: text with the marks at the caret.
Step typed(Document const& doc, Position at, std::string_view character)
{
    MarkSet marks = position::resolve(doc, at)->marks();
    return Step::replace(at, at, Slice({Node::text_node(character, std::move(marks))}, 0, 0));
}

void TypeOneCharacter(benchmark::State& state)
{
    Document const& doc = page();
    Position const at = middle_of_text(doc);
    for (auto _ : state) {
        Transaction tr(doc);
        auto done = tr.step(typed(doc, at, "x"));
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(tr.doc().root().get());
    }
}
BENCHMARK(TypeOneCharacter)->Unit(benchmark::kMicrosecond);

void TypeAThousandCharacters(benchmark::State& state)
{
    Document const& doc = page();
    Position const start = middle_of_text(doc);
    for (auto _ : state) {
        Transaction tr(doc);
        Position at = start;
        for (int i = 0; i < 1000; ++i) {
            (void)tr.step(typed(tr.doc(), at, i % 6 == 5 ? " " : "e"));
            ++at;
        }
        benchmark::DoNotOptimize(tr.doc().root().get());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TypeAThousandCharacters)->Unit(benchmark::kMillisecond);

void WriteJson(benchmark::State& state)
{
    Document const& doc = page();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string json = doc.to_json();
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(WriteJson)->Unit(benchmark::kMillisecond);

void ReadJson(benchmark::State& state)
{
    std::string const json = page().to_json();
    for (auto _ : state) {
        auto doc = Document::from_page_content(json);
        if (!doc) {
            state.SkipWithError("the manuscript does not read back");
            return;
        }
        benchmark::DoNotOptimize(doc->root().get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(ReadJson)->Unit(benchmark::kMillisecond);

// The read alone: the pages read are freed a few at a time with the clock stopped, as an
// application frees a page long after reading it, so that only making the nodes is timed.
void ReadJsonKept(benchmark::State& state)
{
    std::string const json = page().to_json();
    std::vector<Document> kept;
    kept.reserve(8);
    for (auto _ : state) {
        auto doc = Document::from_page_content(json);
        if (!doc) {
            state.SkipWithError("the manuscript does not read back");
            return;
        }
        kept.push_back(std::move(*doc));
        if (kept.size() == 8) {
            state.PauseTiming();
            kept.clear();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(ReadJsonKept)->Unit(benchmark::kMillisecond);

// The yardstick for reading: nlohmann parsing the same text into its own tree, checking nothing.
void NlohmannParse(benchmark::State& state)
{
    std::string const json = page().to_json();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(json);
        benchmark::DoNotOptimize(value.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(NlohmannParse)->Unit(benchmark::kMillisecond);

// The limit for reading: simdjson's DOM parse of the same text, with its parser kept from one read
// to the next as its users keep it, checking nothing the page reader checks.
void SimdjsonParse(benchmark::State& state)
{
    std::string const json = page().to_json();
    simdjson::padded_string const padded(json);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson did not parse the manuscript");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(SimdjsonParse)->Unit(benchmark::kMillisecond);

// What of the read is reading: the pull reader going through the same text as strictly, building
// nothing, so that the rest of ReadJson is the making of the page's nodes.
void PullReaderSkip(benchmark::State& state)
{
    std::string const json = page().to_json();
    for (auto _ : state) {
        util::json::Reader reader(json);
        if (!reader.skip() || !reader.finish()) {
            state.SkipWithError("the pull reader refused the manuscript");
            return;
        }
        benchmark::DoNotOptimize(reader.offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(PullReaderSkip)->Unit(benchmark::kMillisecond);

// The read and its limit timed in turn within each iteration: simdjson's DOM parse of the text,
// then the page read (freeing the page before it, as ReadJson does). Timed one after the other
// they meet the same load, which on a shared machine moves between two benchmarks run apart, so
// the counters are the medians of the iterations' own ratios, nlohmann's parse beside them.
void ReadJsonBesideAnchors(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::string const json = page().to_json();
    simdjson::padded_string const padded(json);
    simdjson::dom::parser parser;
    std::vector<double> over_simdjson;
    std::vector<double> over_nlohmann;
    std::vector<double> read_ms;
    std::vector<double> simdjson_ms;
    std::optional<Document> doc;
    for (auto _ : state) {
        auto const start = Clock::now();
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson did not parse the manuscript");
            return;
        }
        benchmark::DoNotOptimize(root);
        auto const parsed = Clock::now();
        doc.reset();
        auto read = Document::from_page_content(json);
        if (!read) {
            state.SkipWithError("the manuscript does not read back");
            return;
        }
        doc = std::move(*read);
        auto const read_done = Clock::now();
        auto value = nlohmann::json::parse(json);
        benchmark::DoNotOptimize(value.size());
        auto const nlohmann_done = Clock::now();
        std::chrono::duration<double> const ours = read_done - parsed;
        over_simdjson.push_back(ours / (parsed - start));
        read_ms.push_back(ours.count() * 1e3);
        simdjson_ms.push_back(std::chrono::duration<double, std::milli>(parsed - start).count());
        over_nlohmann.push_back(ours / (nlohmann_done - read_done));
    }
    auto median = [](std::vector<double>& ratios) {
        auto const middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        return *middle;
    };
    state.counters["x_simdjson"] = median(over_simdjson);
    state.counters["x_nlohmann"] = median(over_nlohmann);
    state.counters["read_ms"] = median(read_ms);
    state.counters["simdjson_ms"] = median(simdjson_ms);
}
BENCHMARK(ReadJsonBesideAnchors)->Unit(benchmark::kMillisecond);

// Two versions that share no node, as when a page changed elsewhere is read whole.
void ChangeToOneWord(benchmark::State& state)
{
    Document const& a = page();
    Document const b = Document::from_page_content(manuscript(true).to_json()).value();
    for (auto _ : state) {
        auto step = a.change_to(b);
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(ChangeToOneWord)->Unit(benchmark::kMicrosecond);

// Two versions that share every untouched paragraph, as after an edit made here.
void ChangeToOneWordShared(benchmark::State& state)
{
    Document const& a = page();
    Position const at = middle_of_text(a);
    Step const one_word = Step::replace(at, at + 5, Slice({Node::text_node("lantern")}, 0, 0));
    Document const b = a.apply(one_word).value();
    for (auto _ : state) {
        auto step = a.change_to(b);
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(ChangeToOneWordShared)->Unit(benchmark::kMicrosecond);

}  // namespace
