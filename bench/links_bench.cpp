// Link detection over a megabyte of prose.

#include <benchmark/benchmark.h>

#include "links/links.h"
#include "links/tests/trace_text.h"

namespace {

// Real prose with its links, repeated to 1 MB: what the editor hands over on a large paste.
std::string const& megabyte_of_prose()
{
    static std::string const text = [] {
        std::string const once = links::testing::trace_text();
        std::string text;
        while (text.size() < (1u << 20)) {
            text += once;
            text += '\n';
        }
        return text;
    }();
    return text;
}

void tokenize_prose(benchmark::State& state)
{
    std::string const& text = megabyte_of_prose();
    links::tokenize("warm up");
    for (auto _ : state) {
        auto spans = links::tokenize(text);
        benchmark::DoNotOptimize(spans);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(tokenize_prose)->Unit(benchmark::kMillisecond);

// Typing: one paragraph at a time, as automatic links look at the block being edited.
void tokenize_paragraph(benchmark::State& state)
{
    std::string const paragraph =
        "Her notes lived at https://notes.example.org/drafts/chapter-3 and, when the server was down, "
        "she mailed them to editor@example.com (who never answered before noon).";
    links::tokenize("warm up");
    for (auto _ : state) {
        auto spans = links::tokenize(paragraph);
        benchmark::DoNotOptimize(spans);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paragraph.size()));
}
BENCHMARK(tokenize_paragraph);

// A pasted blob in which no address ever ends (an identifier in snake_case, base64): every walk
// would read to the end without the remembered dead ends.
void tokenize_blob(benchmark::State& state)
{
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "a_";
    }
    links::tokenize("warm up");
    for (auto _ : state) {
        auto spans = links::tokenize(text);
        benchmark::DoNotOptimize(spans);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(tokenize_blob)->Unit(benchmark::kMillisecond);

// Building both machines happens once per process, on the first call.
void build_machines(benchmark::State& state)
{
    for (auto _ : state) {
        auto characters = links::scanner::character_machine();
        auto tokens = links::parser::machine();
        benchmark::DoNotOptimize(characters);
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(build_machines)->Unit(benchmark::kMillisecond);

}  // namespace
