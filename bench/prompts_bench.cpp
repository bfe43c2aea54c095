// The rule prompts of a 100,000-word selection: prose with names, speech, passives and a repeated
// word, so that every rule walks the whole text.
#include <benchmark/benchmark.h>

#include <string>

#include "assist/prompts/rule_prompts.h"

namespace {

std::string long_selection()
{
    std::string const sentence = "Mara said \u201Cthe harbour was flooded\u201D while the boats were wrecked near Tom's old harbour wall. ";
    std::string text;
    // Sixteen words a sentence.
    for (int i = 0; i < 100000 / 16; ++i) {
        text += sentence;
    }
    return text;
}

void rule_prompts_over_a_long_selection(benchmark::State& state)
{
    std::string const text = long_selection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(assist::prompts::rule_prompts(text));
    }
}
BENCHMARK(rule_prompts_over_a_long_selection)->Unit(benchmark::kMillisecond);

}  // namespace
