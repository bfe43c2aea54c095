// The checks of one page editor on the test platform: runs applied event by event as the run task
// hands them over, a page typed into mid-run, leaving and coming back, fixes and the rewrite's
// time limit on the fake clock. The channel's task is never started: operations are sent into its
// queue and never answered, so each test decides what arrives.

#include "assist/checks/checks.h"

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"
#include "realtime/tests/fake_link.h"
#include "runtime/clock.h"

namespace assist::checks {
namespace {

using catalog::Check;
using realtime::RealtimeError;
using realtime::checks::CheckIssue;
using realtime::checks::ChecksComplete;
using realtime::checks::IssueAction;
using realtime::checks::OutcomeStatus;
using realtime::checks::Severity;

struct ChannelClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

// "Tie teh knot." is the sentence at offsets 0..13; "teh" at 4..7.
constexpr char const* run_page = "<p>Tie teh knot. Then the end.</p>";

CheckIssue misspelling(std::string id = "teh")
{
    CheckIssue issue;
    issue.id = std::move(id);
    issue.check_type = "critical_mistakes";
    issue.severity = Severity::Error;
    issue.message = "Misspelled";
    issue.start_offset = 4;
    issue.end_offset = 7;
    issue.original_text = "teh";
    issue.action_type = IssueAction::InlineReplace;
    issue.replacement_text = "the";
    issue.metadata.text = R"({"problem_type":"spelling"})";
    return issue;
}

CheckIssue sentence_advice()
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

ChecksComplete completed(std::vector<std::string> checks, std::vector<CheckIssue> issues)
{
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

    explicit Fixture(std::string_view notation = run_page) : ViewFixture(notation) { open_checks(); }

    void open_checks()
    {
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
        auto const end = read().document.content_size() - 1;
        with_window([&](vorn::Window& window, vorn::App& app) {
            editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.insert(end, end, text, window, ecx); });
        });
        cx.run_until_parked();
    }
};

TEST(ChecksRun, AWhiteSpacePageSendsNothingAndAsksForText)
{
    Fixture f("<p>   </p>");
    f.run({Check::CriticalMistakes});
    EXPECT_FALSE(f.state().running());
    EXPECT_EQ(f.state().notice(), util::SharedString("Add some text before running Checks."));
}

TEST(ChecksRun, IssuesArriveMarkedAndAReliableCompletionMarksTheCategory)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    ASSERT_TRUE(f.state().running());
    auto const id = f.state().running()->operation_id;
    EXPECT_TRUE(id.starts_with("checks_")) << id;
    // A second start while the run is under way changes nothing.
    f.run({Check::WordChoice});
    EXPECT_EQ(f.state().running()->operation_id, id);
    ASSERT_TRUE(f.read().scan);
    f.event(misspelling());
    ASSERT_EQ(f.read().annotations().size(), 1u);
    EXPECT_EQ(f.read().annotations()[0].text, "teh");
    // The settled word leaves the rest of the page scanning.
    EXPECT_EQ(f.read().scan->ranges, (std::vector<document::Range>{{1, 5}, {8, 29}}));
    f.event(completed({"critical_mistakes"}, {misspelling()}));
    EXPECT_FALSE(f.state().running());
    EXPECT_TRUE(f.state().current());
    EXPECT_EQ(f.state().outcomes(), (std::vector<outcomes::Outcome>{{outcomes::Status::Completed, Check::CriticalMistakes}}));
    EXPECT_FALSE(f.state().notice());
    // The scan shows a moment at least, then settles.
    ASSERT_TRUE(f.read().scan);
    EXPECT_TRUE(f.read().scan->resolving);
    f.cx.advance_clock(editor::scan::shown_at_least);
    f.cx.run_until_parked();
    EXPECT_TRUE(!f.read().scan || f.read().scan->resolved);
    EXPECT_EQ(f.state().issues().list().size(), 1u);
}

TEST(ChecksRun, TypingMidRunDropsLaterIssuesAndRefusesTheCompletion)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    f.type_at_end("!");
    f.event(misspelling());
    EXPECT_TRUE(f.state().issues().list().empty());
    f.event(completed({"critical_mistakes"}, {misspelling()}));
    EXPECT_EQ(f.state().notice(), util::SharedString(std::string(changed_notice)));
    EXPECT_FALSE(f.read().scan);
    EXPECT_TRUE(f.state().outcomes().empty());
}

TEST(ChecksRun, AnUnreliableCompletionMarksNothingAndAnErrorEndsTheRunWithItsText)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    auto complete = completed({"critical_mistakes"}, {});
    complete.checks_run.push_back("word_choice");
    f.event(complete);
    EXPECT_TRUE(f.state().outcomes().empty());
    EXPECT_TRUE(f.state().current());
    EXPECT_EQ(f.state().notice(), util::SharedString(std::string(outcomes::unreliable_notice)));
    f.run({Check::CriticalMistakes});
    EXPECT_FALSE(f.state().notice());
    f.event(std::unexpected(RealtimeError(RealtimeError::Kind::Closed)));
    EXPECT_FALSE(f.state().running());
    EXPECT_EQ(f.state().notice(), util::SharedString("Checks ended because the session was closed."));
}

TEST(ChecksRun, EachFailureHasItsWritersText)
{
    struct Case {
        RealtimeError error;
        char const* run;
        char const* rewrite;
    };
    using K = RealtimeError::Kind;
    Case const cases[] = {
        {RealtimeError(K::SessionEnded), "Failed to connect to the Checks service. Try again.", "Failed to connect to server"},
        {RealtimeError(K::Busy), "Failed to connect to the Checks service. Try again.", "Failed to connect to server"},
        {RealtimeError(K::Unreachable), "Failed to connect to the Checks service. Try again.", "Failed to connect to server"},
        {RealtimeError(K::Interrupted), "The connection was interrupted and the original analysis could not be recovered.",
         "The connection was interrupted and the original rewrite could not be recovered."},
        {RealtimeError(K::Closed), "Checks ended because the session was closed.", "Rewrite ended because the session was closed."},
        {RealtimeError::service({"bad", "The page is too long.", std::nullopt}), "The page is too long.", "The page is too long."},
        {RealtimeError::service({"bad", "", std::nullopt}), "", "Failed to generate a rewrite"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(failure_message(c.error), c.run) << c.run;
        EXPECT_EQ(rewrite_failure_message(c.error), c.rewrite) << c.rewrite;
    }
    RealtimeError const unreadable(K::Unreadable);
    EXPECT_EQ(failure_message(unreadable), unreadable.text());
}

TEST(ChecksRun, ARunLeftBeforeItsFirstIssueResumesOnlyOnTheUnchangedPage)
{
    for (bool edited : {false, true}) {
        Fixture f;
        f.run({Check::CriticalMistakes, Check::WordChoice});
        auto const id = f.state().running()->operation_id;
        f.close_checks();
        if (edited) {
            f.type_at_end("!");
        }
        f.open_checks();
        if (edited) {
            EXPECT_FALSE(f.state().running());
        } else {
            ASSERT_TRUE(f.state().running());
            EXPECT_EQ(f.state().running()->operation_id, id);
            EXPECT_EQ(f.state().running()->checks, (std::vector<Check>{Check::CriticalMistakes, Check::WordChoice}));
        }
    }
}

TEST(ChecksRun, IssuesComeBackWithThePageAndThoseWhoseTextChangedAreClosed)
{
    Fixture f;
    f.run({Check::CriticalMistakes, Check::AccuracyClarity});
    f.event(misspelling());
    f.event(sentence_advice());
    f.close_checks();
    // "teh" is corrected by hand meanwhile; the kept run does not resume since issues had arrived.
    f.with_window([&](vorn::Window& window, vorn::App& app) {
        f.editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.replace_range(5, 8, "the", window, ecx); });
    });
    f.cx.run_until_parked();
    f.open_checks();
    EXPECT_FALSE(f.state().running());
    ASSERT_EQ(f.state().issues().list().size(), 2u);
    EXPECT_TRUE(f.state().issues().list()[0].closed);
    EXPECT_TRUE(f.state().issues().list()[1].closed);
    EXPECT_TRUE(f.state().outcomes().empty());
    EXPECT_FALSE(f.state().open());
}

TEST(ChecksFixes, AcceptCorrectsThePageOnceAndNotAWordAlreadyCorrected)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    f.event(misspelling());
    auto const accept = [&](std::uint64_t number) {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            f.checks->update(app, [&](Checks& c, vorn::Context<Checks>& ccx) { c.accept(number, window, ccx); });
        });
        f.cx.run_until_parked();
    };
    accept(0);
    EXPECT_EQ(editor::notation::print(f.read().document), "<p>Tie the knot. Then the end.</p>");
    EXPECT_EQ(f.state().issues().open(0), nullptr);
    // The same word reported again over text the writer has already corrected: nothing happens.
    f.event(misspelling("again"));
    accept(1);
    EXPECT_EQ(editor::notation::print(f.read().document), "<p>Tie the knot. Then the end.</p>");
}

TEST(ChecksFixes, ARewriteAnswersWithinItsTimeLimitOrSaysItTimedOut)
{
    Fixture f;
    f.run({Check::AccuracyClarity});
    f.event(sentence_advice());
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    ASSERT_TRUE(f.state().rewrites().at(0).task);
    // Asked again while it runs: nothing new.
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    f.cx.advance_clock(rewrite_time_limit - std::chrono::seconds(1));
    f.cx.run_until_parked();
    EXPECT_TRUE(f.state().rewrites().at(0).task);
    f.cx.advance_clock(std::chrono::seconds(1));
    f.cx.run_until_parked();
    EXPECT_FALSE(f.state().rewrites().at(0).task);
    EXPECT_EQ(f.state().rewrites().at(0).error, util::SharedString(std::string(timed_out)));
    // An answer: the suggestion is kept with its result id, whose rating is asked for.
    f.act([](Checks& c, auto& ccx) {
        c.rewrite(0, ccx);
        c.rewritten(0, rewritten::Fixed{"Tie the knot.", "checks_fix_1"}, ccx);
        return 0;
    });
    EXPECT_EQ(f.state().rewrites().at(0).suggestion, "Tie the knot.");
    EXPECT_FALSE(f.state().rewrites().at(0).error);
    EXPECT_NE(f.cx.read_entity(f.ratings, [](ratings::ResultRatings const& r, vorn::App&) { return r.get("checks_fix_1"); }), nullptr);
}

TEST(ChecksFixes, LeavingStopsARewriteUnderWayAndTheCardSaysSoOnReturn)
{
    Fixture f;
    f.run({Check::AccuracyClarity});
    f.event(sentence_advice());
    f.event(completed({"accuracy_clarity"}, {sentence_advice()}));
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    f.close_checks();
    f.open_checks();
    ASSERT_EQ(f.state().rewrites().count(0), 1u);
    EXPECT_FALSE(f.state().rewrites().at(0).task);
    EXPECT_EQ(f.state().rewrites().at(0).error, util::SharedString(std::string(fixes::stopped_on_leaving)));
}

}  // namespace
}  // namespace assist::checks
