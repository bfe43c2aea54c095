// The assist cards' frames, drawn under a held passage of the editor in a headless window: the
// next frame after a streamed piece of a 2,000-word Ask answer (the whole answer is read from its
// Markdown again every frame), and a Rewrite card's frame whose version comparison sits at the
// alignment table's limit of 750,000 cells (the comparison runs every frame too). The words are the
// editing trace's real prose; shaping uses the tests' faces.

#include <benchmark/benchmark.h>

#include <sstream>

#include "assist/ask/ask_card.h"
#include "assist/rewrite/card.h"
#include "assist/text_changes/text_changes.h"
#include "bench/card_window.h"
#include "util/utf8.h"

namespace {

using bench::CardWindow;
using bench::words;

// A 2,000-word answer as the service writes one: a bold lead, lists and paragraphs of about a
// hundred words; the pieces stream into its last paragraph.
std::string long_answer()
{
    std::string answer = "**" + words(6) + "** " + words(120) + "\n\n";
    for (int section = 0; section < 6; ++section) {
        for (int item = 1; item <= 4; ++item) {
            answer += fmt::format("{}. {}\n", item, words(20));
        }
        answer += "\n" + words(110) + " [more](https://example.com/notes).\n\n" + words(110) + "\n\n";
    }
    return answer + words(60);
}

realtime::chat::ChatEvent delta(std::string text) { return realtime::chat::AssistantDelta{std::move(text), std::nullopt, std::nullopt}; }

void ask_delta_to_frame(benchmark::State& state)
{
    CardWindow window(words(60));
    auto card = *window.with_window([&](vorn::Window& w, vorn::App& app) {
        return assist::ask::AskCard::start(*window.editor, window.assistant->clone(), "What does it say?", std::nullopt, w, app);
    });
    std::string const answer = long_answer();
    auto receive = [&](realtime::chat::ChatEvent event) {
        window.cx.update([&](vorn::App& app) {
            (void)card.update(app, [&](assist::ask::AskCard& c, vorn::Context<assist::ask::AskCard>& cx) { c.receive(event, cx); });
        });
    };
    receive(delta(answer));
    window.draw();
    window.draw();
    int pieces = 0;
    for (auto _ : state) {
        // The answer keeps to about 2,000 words: every 50 pieces it starts again from the whole.
        if (++pieces % 50 == 0) {
            state.PauseTiming();
            receive(realtime::chat::AssistantMessageCompleted{std::nullopt, std::nullopt, answer, false, std::nullopt});
            receive(delta(" and"));
            window.draw();
            state.ResumeTiming();
        }
        receive(delta(" the tide"));
        window.draw();
    }
    state.counters["words"] = static_cast<double>(util::utf8::count_words(answer));
}
BENCHMARK(ask_delta_to_frame)->Unit(benchmark::kMillisecond);

void rewrite_frame_at_the_table_limit(benchmark::State& state)
{
    // The most words whose comparison still fits the alignment table (the prose's punctuation
    // makes tokens of its own), with every seventh word changed so the alignment has work
    // throughout.
    auto version_of = [](std::string const& passage) {
        std::istringstream in(passage);
        std::string version;
        int index = 0;
        for (std::string word; in >> word; ++index) {
            version += (index == 0 ? "" : " ") + (index % 7 == 3 ? std::string("tide") : word);
        }
        return version;
    };
    auto cells_of = [](std::string const& passage, std::string const& version) {
        return (assist::text_changes::tokens(passage).size() + 1) * (assist::text_changes::tokens(version).size() + 1);
    };
    std::size_t count = 300;
    while (cells_of(words(count + 1), version_of(words(count + 1))) <= assist::text_changes::most_cells) {
        ++count;
    }
    std::string const passage = words(count);
    std::string const version = version_of(passage);
    std::size_t const cells = cells_of(passage, version);
    CardWindow window(passage);
    auto card = *window.with_window([&](vorn::Window& w, vorn::App& app) {
        return assist::rewrite::card::RewriteCard::start(*window.editor, window.assistant->clone(),
                                                         assist::rewrite::card::asks::Preset{assist::rewrite::Rewrite::Tighten,
                                                                                             std::nullopt},
                                                         std::nullopt, w, app);
    });
    window.cx.update([&](vorn::App& app) {
        (void)card.update(app, [&](assist::rewrite::card::RewriteCard& c, vorn::Context<assist::rewrite::card::RewriteCard>& cx) {
            c.version_arrived({version, {}, 1}, cx);
        });
    });
    window.draw();
    for (auto _ : state) {
        window.cx.update([&](vorn::App& app) {
            (void)card.update(app, [](assist::rewrite::card::RewriteCard&, vorn::Context<assist::rewrite::card::RewriteCard>& cx) {
                cx.notify();
            });
        });
        window.draw();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(rewrite_frame_at_the_table_limit)->Unit(benchmark::kMillisecond);

}  // namespace
