// Shaping and wrapping a manuscript of 100,000 words into 680-pixel lines: with an empty line
// layout cache (cold), from the previous frame's cache (warm), and the 60 visible lines of one
// frame from a warm cache, which must stay well under a millisecond. The text system keeps the
// words it has shaped: the fresh runs start from one that has shaped none, and the varied
// manuscript draws on a novel's vocabulary, the words as often as in prose (a few common, most rare).
// A paragraph typed at its end shows what a keystroke's shaping costs.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/linux_text.h"
#include "vorn/text/window_text_system.h"

namespace {

using namespace vorn;

constexpr std::size_t manuscript_words = 100'000;
constexpr float wrap_width = 680.0f;
constexpr float font_size = 16.0f;

// Paragraphs of 40 to 160 words from `word`, to 100,000 words in all.
template <typename Word>
std::vector<std::string> paragraphs_of(std::mt19937& random, Word word)
{
    std::uniform_int_distribution<int> length(40, 160);
    std::vector<std::string> out;
    std::size_t total = 0;
    while (total < manuscript_words) {
        int count = length(random);
        std::string paragraph;
        for (int i = 0; i < count; ++i) {
            paragraph += i == 0 ? "" : (random() % 11 == 0 ? ", " : " ");
            paragraph += word(random);
        }
        paragraph += ".";
        out.push_back(std::move(paragraph));
        total += static_cast<std::size_t>(count);
    }
    return out;
}

// A deterministic manuscript of ordinary prose vocabulary.
std::vector<std::string> const& manuscript()
{
    static std::vector<std::string> const paragraphs = [] {
        static constexpr char const* words[] = {
            "the", "of", "and", "a", "to", "in", "was", "she", "he", "that", "it", "with", "her", "his", "as", "had",
            "for", "at", "on", "but", "not", "by", "from", "they", "were", "which", "would", "there", "could",
            "been", "into", "when", "more", "some", "time", "only", "little", "very", "after", "before", "house",
            "garden", "morning", "evening", "window", "letter", "remembered", "quietly", "understanding",
            "conversation", "afterwards", "nevertheless", "extraordinary", "Margaret", "London", "river",
            "winter", "summer", "silence", "whispered", "answered", "looked", "thought", "walked", "across",
        };
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
        return paragraphs_of(random, [&](std::mt19937& r) { return words[pick(r)]; });
    }();
    return paragraphs;
}

// The same with 12,000 made-up words, the n-th most common as often as 1/n.
std::vector<std::string> const& varied_manuscript()
{
    static std::vector<std::string> const paragraphs = [] {
        std::mt19937 random(11);
        std::vector<std::string> vocabulary;
        std::uniform_int_distribution<int> letters(1, 11);
        std::uniform_int_distribution<int> letter('a', 'z');
        for (int i = 0; i < 12'000; ++i) {
            std::string word;
            for (int n = letters(random); n > 0; --n) {
                word += static_cast<char>(letter(random));
            }
            if (random() % 9 == 0) {
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            }
            vocabulary.push_back(std::move(word));
        }
        std::vector<double> weights;
        for (std::size_t i = 0; i < vocabulary.size(); ++i) {
            weights.push_back(1.0 / static_cast<double>(i + 1));
        }
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        return paragraphs_of(random, [&](std::mt19937& r) -> std::string const& { return vocabulary[pick(r)]; });
    }();
    return paragraphs;
}

std::shared_ptr<TextSystem> make_text_system() { return TextSystem::create(bench::linux_text()); }

std::shared_ptr<TextSystem> const& text_system()
{
    static std::shared_ptr<TextSystem> const system = make_text_system();
    return system;
}

std::size_t shape(WindowTextSystem& window, std::string const& paragraph, std::string_view family = "Orlith Serif")
{
    TextRun run;
    run.len = paragraph.size();
    run.font = Font{SharedString(family), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    auto lines = window.shape_text(SharedString(paragraph), px(font_size), std::span<TextRun const>(&run, 1),
                                   px(wrap_width), std::nullopt);
    std::size_t visual = 0;
    for (auto const& line : lines) {
        visual += line.line_count();
    }
    return visual;
}

// With `fresh`, each run starts from a text system that has shaped nothing yet.
void lay_out_cold(benchmark::State& state, std::vector<std::string> const& paragraphs, bool fresh)
{
    std::size_t lines = 0;
    std::shared_ptr<TextSystem> system = text_system();
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            // The one before goes here too, unmeasured.
            system = make_text_system();
            // The faces load when first asked for: not what is measured.
            WindowTextSystem loading(system);
            shape(loading, "Loaded");
            state.ResumeTiming();
        }
        WindowTextSystem window(system);
        lines = 0;
        for (auto const& paragraph : paragraphs) {
            lines += shape(window, paragraph);
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["visual_lines"] = static_cast<double>(lines);
    state.counters["words"] = static_cast<double>(manuscript_words);
}

void manuscript_cold(benchmark::State& state) { lay_out_cold(state, manuscript(), false); }
BENCHMARK(manuscript_cold)->Unit(benchmark::kMillisecond);

void fresh_manuscript_cold(benchmark::State& state) { lay_out_cold(state, manuscript(), true); }
BENCHMARK(fresh_manuscript_cold)->Unit(benchmark::kMillisecond);

void varied_manuscript_cold(benchmark::State& state) { lay_out_cold(state, varied_manuscript(), true); }
BENCHMARK(varied_manuscript_cold)->Unit(benchmark::kMillisecond);

void manuscript_warm(benchmark::State& state)
{
    WindowTextSystem window(text_system());
    for (auto const& paragraph : manuscript()) {
        shape(window, paragraph);
    }
    window.finish_frame();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (auto const& paragraph : manuscript()) {
            lines += shape(window, paragraph);
        }
        window.finish_frame();
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(manuscript_warm)->Unit(benchmark::kMillisecond);

// One frame of a scrolled manuscript: the paragraphs that fill 60 visual lines, from the cache.
void visible_frame_warm(benchmark::State& state)
{
    WindowTextSystem window(text_system());
    auto const& paragraphs = manuscript();
    std::size_t first = paragraphs.size() / 2;
    std::size_t end = first;
    std::size_t lines = 0;
    while (lines < 60) {
        lines += shape(window, paragraphs[end++]);
    }
    window.finish_frame();
    for (auto _ : state) {
        std::size_t shown = 0;
        for (std::size_t i = first; i < end; ++i) {
            shown += shape(window, paragraphs[i]);
        }
        window.finish_frame();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["visual_lines"] = static_cast<double>(lines);
}
BENCHMARK(visible_frame_warm)->Unit(benchmark::kMicrosecond);

// A paragraph of the page's default face being typed at its end, one frame a character: Inter's
// contextual forms reach across the space, so its paragraphs are shaped whole rather than by words,
// and each keystroke shapes again only from near the end. The paragraph grows from 200 to 600
// characters and starts over.
void typed_paragraph_frame(benchmark::State& state)
{
    WindowTextSystem window(text_system());
    std::string text;
    for (std::size_t p = 0; text.size() < 600; ++p) {
        text += manuscript()[p] + " ";
    }
    text.resize(600);
    std::size_t typed = 200;
    for (auto _ : state) {
        typed = typed >= text.size() ? 200 : typed + 1;
        benchmark::DoNotOptimize(shape(window, text.substr(0, typed), "Orlith Sans"));
        window.finish_frame();
    }
}
BENCHMARK(typed_paragraph_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
