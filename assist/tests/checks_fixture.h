/*
 * Builds sample reports and hosts a Checks entity over the editor that ViewFixture opens. A test
 * starts an operation with run, then plays the run task's part through event, which hands a result
 * or an error to apply. The acting helpers finish with run_until_parked, so what state returns
 * afterwards is settled. Host, memory, ratings and channel belong to the fixture, so close_checks
 * followed by open_checks imitates leaving the page and coming back. Between those two calls the
 * optional is empty and the checks must not be used.
 */
#pragma once

// A page editor in a window of the test platform with its checks over a channel whose task never
// starts: operations are sent into its queue and never answered, so each test decides what
// arrives. With the issues the cases report.

#include "assist/checks/checks.h"
#include "editor/tests/view_fixture.h"
#include "realtime/tests/fake_link.h"
#include "runtime/clock.h"

namespace assist::checks::testing {

using catalog::Check;
using realtime::RealtimeError;
using realtime::checks::CheckIssue;
using realtime::checks::ChecksComplete;
using realtime::checks::IssueAction;
using realtime::checks::OutcomeStatus;
using realtime::checks::Severity;

// Time stands still and posted work is discarded uncalled, so nothing timed on this clock happens.
// Tests that need time to pass advance the platform's clock instead.
struct ChannelClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

// "Tie teh knot." is the sentence at offsets 0..13; "teh" at 4..7.
inline constexpr char const* run_page = "<p>Tie teh knot. Then the end.</p>";

inline CheckIssue misspelling(std::string id = "teh")
{
    CheckIssue issue;
    issue.id = std::move(id);
    issue.check_type = "critical_mistakes";
    issue.severity = Severity::Error;
    issue.message = "Misspelled";
    issue.start_offset = 4;
    // The end is exclusive, 4 + 3 = 7. In the first paragraph a position is its offset plus one,
    // so the word covers 5..8 on the page.
    issue.end_offset = 7;
    issue.original_text = "teh";
    issue.action_type = IssueAction::InlineReplace;
    issue.replacement_text = "the";
    issue.metadata.text = R"({"problem_type":"spelling"})";
    return issue;
}

// Carries neither replacement nor rewrite text, so a suggestion has to come from a rewrite. Its
// range contains the misspelling, so correcting that word changes this text too.
inline CheckIssue sentence_advice()
{
    CheckIssue issue;
    issue.id = "long";
    issue.check_type = "accuracy_clarity";
    issue.severity = Severity::Suggestion;
    issue.message = "Long";
    issue.start_offset = 0;
    issue.end_offset = 13;
    issue.original_text = "Tie teh knot.";
    issue.action_type = IssueAction::Advisory;
    issue.source_sentence = "Tie teh knot.";
    issue.sentence_start_offset = 0;
    issue.sentence_end_offset = 13;
    return issue;
}

inline ChecksComplete completed(std::vector<std::string> checks, std::vector<CheckIssue> issues)
{
    // The names are copied, not moved, because the loop reads them again. Each gets one completed
    // outcome with a step done and none failed, as a reliable completion requires.
    ChecksComplete complete{checks, std::move(issues), std::vector<realtime::checks::CheckOutcome>{}};
    for (auto const& check : checks) {
        complete.check_outcomes->push_back({check, OutcomeStatus::Completed, {"scan"}, {}, {}});
    }
    return complete;
}

struct Fixture : editor::testing::ViewFixture {
    vorn::Entity<host::AssistHost> host = cx.new_entity<host::AssistHost>([](auto&) { return host::AssistHost{}; });
    vorn::Entity<AssistMemory> memory = cx.new_entity<AssistMemory>([](auto&) { return AssistMemory{}; });
    vorn::Entity<ratings::ResultRatings> ratings = cx.new_entity<ratings::ResultRatings>([](auto&) { return ratings::ResultRatings{}; });
    // Held unstarted: the operations wait in its queue for as long as a test likes.
    realtime::Realtime::Started channel =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<ChannelClock>(), 1);
    std::optional<vorn::Entity<Checks>> checks;

    explicit Fixture(std::string_view notation = run_page, vorn::Size<vorn::Pixels> size = {vorn::px(800), vorn::px(600)},
                     bool dark = false, std::shared_ptr<vorn::PlatformAtlas> atlas = nullptr)
        : ViewFixture(notation, size, dark, std::move(atlas))
    {
        open_checks();
    }

    void open_checks()
    {
        // Memory is handed over as a weak handle; the fixture's own handle keeps it alive while
        // the checks are closed.
        Assistant assistant{"project-1", "page-1", channel.realtime, host, 0, memory.downgrade(), ratings};
        checks = cx.new_entity<Checks>([&](vorn::Context<Checks>& c) { return Checks::create(editor, assistant, c); });
        cx.run_until_parked();
    }
    void close_checks()
    {
        checks.reset();
        // Released entities are let go at the end of the next update.
        cx.update([](vorn::App&) {});
        cx.run_until_parked();
    }
    // The callable has to return something, since a void result cannot be stored in a variable;
    // callers with nothing to report return 0.
    template <typename F>
    decltype(auto) act(F&& f)
    {
        auto result = cx.update_entity(*checks, [&](Checks& c, vorn::Context<Checks>& ccx) { return f(c, ccx); });
        cx.run_until_parked();
        return result;
    }
    void run(std::vector<Check> which) { act([&](Checks& c, auto& ccx) { c.start(which, std::nullopt, ccx); return 0; }); }
    void event(std::expected<realtime::checks::ChecksEvent, RealtimeError> e)
    {
        act([&](Checks& c, auto& ccx) { c.apply(std::move(e), ccx); return 0; });
    }
    Checks const& state() { return cx.read_entity(*checks, [](Checks const& c, vorn::App&) -> Checks const& { return c; }); }
    void type_at_end(std::string_view text)
    {
        // The last position inside the final paragraph: run_page has 27 characters plus an opening
        // and a closing, 29 in all, so typing goes in at 28.
        auto const end = read().document().content_size() - 1;
        with_window([&](vorn::Window& window, vorn::App& app) {
            editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.insert(end, end, text, window, ecx); });
        });
        cx.run_until_parked();
    }
};

}  // namespace assist::checks::testing
