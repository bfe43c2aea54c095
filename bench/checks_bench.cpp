// The editorial checks on a page of 100,000 words (the editing trace's prose, in paragraphs of a
// hundred words, each opening with a misspelling): one streamed issue applied to a run, a run's
// completion carrying 500 issues, a keystroke in the page, and the next frame of the panel with its
// score and of an issue's card, drawn in a headless window with the tests' faces.

#include <benchmark/benchmark.h>

#include "assist/checks/checks.h"
#include "bench/headless_window.h"
#include "bench/idle_clock.h"
#include "document/document.h"
#include "realtime/tests/fake_link.h"
#include "ui/icon/assets.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"

namespace {

using assist::checks::Checks;
using assist::checks::catalog::Check;
using realtime::checks::CheckIssue;
using realtime::checks::ChecksComplete;

using bench::page_words;
constexpr std::size_t paragraph_words = 100;

// A page of paragraphs of a hundred words, each opening "Tie teh knot.", with the checks open
// beside it as the writing view puts them in the page's corner.
struct ChecksWindow : bench::HeadlessWindow {
    std::optional<vorn::Entity<editor::Editor>> editor;
    std::optional<vorn::Entity<Checks>> checks;

    template <typename F>
    void act(F&& f)
    {
        cx.update_entity(*checks, [&](Checks& c, vorn::Context<Checks>& ccx) { f(c, ccx); });
        cx.run_until_parked();
    }

    // The toolbar's icon is read from the application's assets, as in the application.
    ChecksWindow()
        : HeadlessWindow({vorn::px(1100), vorn::px(800)},
                         [](vorn::App& app) { app.set_asset_source(std::make_shared<ui::icon::Assets>()); })
    {
        auto const& all = bench::trace_words();
        using document::Node;
        using document::NodeKind;
        std::vector<Node> blocks;
        for (std::size_t start = 0; start < page_words; start += paragraph_words) {
            std::string text = "Tie teh knot.";
            for (std::size_t i = start + 3; i < start + paragraph_words; ++i) {
                text += " " + all[i % all.size()];
            }
            blocks.push_back(Node::element_node(NodeKind::paragraph(), {Node::text_node(text)}));
        }
        document::Document page(Node::element_node(NodeKind::doc(), std::move(blocks)));
        editor = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<editor::Editor>([&](vorn::Context<editor::Editor>& c) {
                return editor::Editor::create(std::move(page), window, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        auto host = cx.new_entity<assist::host::AssistHost>([](auto&) { return assist::host::AssistHost{}; });
        auto memory = cx.new_entity<assist::AssistMemory>([](auto&) { return assist::AssistMemory{}; });
        auto ratings = cx.new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
        memory_ = memory;
        assist::Assistant assistant{"project-1", "page-1", channel_.realtime, host, 1, memory.downgrade(), ratings};
        checks = cx.new_entity<Checks>([&](vorn::Context<Checks>& c) { return Checks::create(*editor, assistant, c); });
        cx.update_entity(*editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
            e.set_corner(vorn::AnyView(*checks));
            ecx.notify();
        });
        act([](Checks& c, auto& ccx) { c.set_open(true, ccx); });
        draw();
    }
    ~ChecksWindow()
    {
        checks.reset();
        editor.reset();
        memory_.reset();
    }

    // Starts a run of the critical mistakes; the run's text is the page as sent.
    std::string run()
    {
        std::string text;
        act([&](Checks& c, auto& ccx) {
            c.start({Check::CriticalMistakes}, std::nullopt, ccx);
            text = c.running() ? c.running()->text : std::string();
        });
        return text;
    }
    void apply(realtime::checks::ChecksEvent event)
    {
        act([&](Checks& c, auto& ccx) { c.apply(std::move(event), ccx); });
    }
    // The issues the page holds marked, so that a figure shows it measured real work.
    double marked()
    {
        return static_cast<double>(cx.read_entity(*checks, [](Checks const& c, vorn::App&) { return c.issues().list().size(); }));
    }
    bool running()
    {
        return cx.read_entity(*checks, [](Checks const& c, vorn::App&) { return c.running().has_value(); });
    }

private:
    std::optional<vorn::Entity<assist::AssistMemory>> memory_;
    // Held unstarted for the window's life: the run's operation waits in its queue.
    realtime::Realtime::Started channel_ =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<bench::IdleClock>(), 1);
};

// The misspellings of the run's text, one for each "teh" in it (its offsets are UTF-16 units; the
// prose is ASCII here), as the service reports them.
std::vector<CheckIssue> misspellings(std::string const& text, std::size_t most)
{
    std::vector<CheckIssue> found;
    for (std::size_t at = text.find("teh"); at != std::string::npos && found.size() < most; at = text.find("teh", at + 3)) {
        CheckIssue issue;
        issue.id = fmt::format("teh-{}", found.size());
        issue.check_type = "critical_mistakes";
        issue.severity = realtime::checks::Severity::Error;
        issue.message = "Misspelled";
        issue.start_offset = at;
        issue.end_offset = at + 3;
        issue.original_text = "teh";
        issue.action_type = realtime::checks::IssueAction::InlineReplace;
        issue.replacement_text = "the";
        issue.metadata.text = R"({"problem_type":"spelling"})";
        found.push_back(std::move(issue));
    }
    return found;
}

ChecksComplete completion(std::vector<CheckIssue> issues)
{
    return ChecksComplete{{"critical_mistakes"}, std::move(issues),
                          std::vector<realtime::checks::CheckOutcome>{
                              {"critical_mistakes", realtime::checks::OutcomeStatus::Completed, {"scan"}, {}, {}}}};
}

void streamed_issue_applied(benchmark::State& state)
{
    ChecksWindow window;
    auto issues = misspellings(window.run(), 1'000);
    std::size_t next = 0;
    for (auto _ : state) {
        // A run holds the page's thousand misspellings at most: then a new run starts.
        if (next == issues.size()) {
            state.PauseTiming();
            issues = misspellings(window.run(), 1'000);
            next = 0;
            state.ResumeTiming();
        }
        window.apply(issues[next++]);
    }
    state.counters["words"] = static_cast<double>(page_words);
    state.counters["marked"] = window.marked();
    state.counters["running"] = window.running() ? 1 : 0;
}
BENCHMARK(streamed_issue_applied)->Unit(benchmark::kMillisecond);

void completion_of_500_issues(benchmark::State& state)
{
    ChecksWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        auto issues = misspellings(window.run(), 500);
        for (auto const& issue : issues) {
            window.apply(issue);
        }
        state.ResumeTiming();
        window.apply(completion(std::move(issues)));
    }
    state.counters["marked"] = window.marked();
}
BENCHMARK(completion_of_500_issues)->Unit(benchmark::kMillisecond);

// A character typed in the page's first paragraph with the checks beside it: what the checks do on
// an edit costs the paragraph, not the page.
void keystroke_beside_checks(benchmark::State& state)
{
    ChecksWindow window;
    document::Position const at = 5;
    for (auto _ : state) {
        window.with_window([&](vorn::Window& w, vorn::App& app) {
            window.editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.insert(at, at, "a", w, ecx); });
        });
        window.cx.run_until_parked();
    }
    state.counters["words"] = static_cast<double>(page_words);
}
BENCHMARK(keystroke_beside_checks)->Unit(benchmark::kMicrosecond)->Iterations(2'000);

// The page's frame with the panel redrawn: the run complete with its 500 issues and its score.
void panel_frame(benchmark::State& state)
{
    ChecksWindow window;
    auto issues = misspellings(window.run(), 500);
    window.apply(completion(std::move(issues)));
    window.draw();
    for (auto _ : state) {
        window.act([](Checks&, auto& ccx) { ccx.notify(); });
        window.draw();
    }
}
BENCHMARK(panel_frame)->Unit(benchmark::kMillisecond);

// The page's frame with an inline fix's card open over the first misspelling.
void card_frame(benchmark::State& state)
{
    ChecksWindow window;
    auto issues = misspellings(window.run(), 500);
    window.apply(completion(std::move(issues)));
    window.cx.update_entity(*window.editor, [](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.set_open_annotation(0, cx); });
    window.cx.advance_clock(std::chrono::seconds(2));
    window.draw();
    for (auto _ : state) {
        window.act([](Checks&, auto& ccx) { ccx.notify(); });
        window.draw();
    }
}
BENCHMARK(card_frame)->Unit(benchmark::kMillisecond);

}  // namespace
