// The checks of one page editor on the test platform: runs applied event by event as the run task
// hands them over, a page typed into mid-run, leaving and coming back, fixes and the rewrite's
// time limit on the fake clock.

#include "assist/checks/checks.h"

#include <gtest/gtest.h>

#include "assist/tests/checks_fixture.h"

namespace assist::checks {
namespace {

using namespace testing;

TEST(ChecksRun, AWhiteSpacePageSendsNothingAndAsksForText)
{
    Fixture f("<p>   </p>");
    f.run({Check::CriticalMistakes});
    // Settled by start itself, with no event delivered: the run is refused and only the notice
    // remains.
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
    ASSERT_TRUE(f.read().scan());
    f.event(misspelling());
    ASSERT_EQ(f.read().annotations().size(), 1u);
    EXPECT_EQ(f.read().annotations()[0].text, "teh");
    // The settled word leaves the rest of the page scanning.
    EXPECT_EQ(f.read().scan()->ranges, (std::vector<document::Range>{{1, 5}, {8, 29}}));
    // The completion repeats the issue under the same id, so the list ends with one entry, not
    // two.
    f.event(completed({"critical_mistakes"}, {misspelling()}));
    EXPECT_FALSE(f.state().running());
    EXPECT_TRUE(f.state().current());
    EXPECT_EQ(f.state().outcomes(), (std::vector<outcomes::Outcome>{{outcomes::Status::Completed, Check::CriticalMistakes}}));
    EXPECT_FALSE(f.state().notice());
    // The scan shows a moment at least, then settles.
    ASSERT_TRUE(f.read().scan());
    EXPECT_TRUE(f.read().scan()->resolving);
    // The scan stays resolving until the clock is advanced here. Afterwards it may be resolved or
    // already removed, and both are accepted.
    f.cx.advance_clock(editor::scan::shown_at_least);
    f.cx.run_until_parked();
    EXPECT_TRUE(!f.read().scan() || f.read().scan()->resolved);
    EXPECT_EQ(f.state().issues().list().size(), 1u);
}

TEST(ChecksRun, TypingMidRunDropsLaterIssuesAndRefusesTheCompletion)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    f.type_at_end("!");
    // The added character leaves "teh" at 4..7 untouched, yet the issue is dropped: what counts is
    // the whole text that the run was started on, not the quoted word.
    f.event(misspelling());
    EXPECT_TRUE(f.state().issues().list().empty());
    f.event(completed({"critical_mistakes"}, {misspelling()}));
    EXPECT_EQ(f.state().notice(), util::SharedString(std::string(changed_notice)));
    // A refused completion still has to end the scan, or the page would go on looking busy.
    EXPECT_FALSE(f.read().scan());
    EXPECT_TRUE(f.state().outcomes().empty());
}

TEST(ChecksRun, ResultsHoldThroughFormattingAndStayOutOfDateOnceTheTextChanged)
{
    Fixture f;
    EXPECT_TRUE(f.state().text().empty()) << "no results yet: the page's text is not held twice";
    f.run({Check::CriticalMistakes});
    f.event(completed({"critical_mistakes"}, {misspelling()}));
    ASSERT_TRUE(f.state().current());
    EXPECT_FALSE(f.state().text().empty());
    f.with_window([&](vorn::Window& window, vorn::App& app) {
        f.editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
            // Positions 1..4 hold "Tie". A mark alters the document but not its extracted text,
            // and it is the text that decides whether results are current.
            e.select(1, 4, ecx);
            e.toggle_mark(document::Mark::bold(), window, ecx);
        });
    });
    f.cx.run_until_parked();
    EXPECT_TRUE(f.state().current()) << "a bold word leaves the text the results read";
    EXPECT_FALSE(f.state().outcomes().empty());
    f.type_at_end("!");
    EXPECT_FALSE(f.state().current());
    EXPECT_TRUE(f.state().outcomes().empty());
    // The kept text goes together with the outcomes, so nothing is left for a later undo to match.
    EXPECT_TRUE(f.state().text().empty());
    // Taking the key back restores the text but not the results: only a run makes them current.
    f.with_window([&](vorn::Window&, vorn::App& app) {
        f.editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.undo_latest(ecx); });
    });
    f.cx.run_until_parked();
    EXPECT_FALSE(f.state().current());
    EXPECT_TRUE(f.state().outcomes().empty());
}

// Shut, the checks show only their button, which typing leaves as it was: a keystroke draws them
// again only while their panel shows what an edit changes.
TEST(ChecksRun, AnEditRedrawsTheChecksOnlyWhileTheirPanelIsOpen)
{
    Fixture f;
    auto notified = std::make_shared<int>(0);
    auto const observer = f.cx.update([&](vorn::App& app) {
        return app.observe(*f.checks, [notified](vorn::Entity<Checks>, vorn::App&) { ++*notified; });
    });
    f.type_at_end("a");
    EXPECT_EQ(*notified, 0) << "shut";
    // Opening may itself notify, so the count goes back to zero afterwards. The check then asks
    // for at least one notification, since an edit may cause several.
    f.act([](Checks& c, auto& ccx) {
        c.set_open(true, ccx);
        return 0;
    });
    *notified = 0;
    f.type_at_end("b");
    EXPECT_GE(*notified, 1) << "open";
}

TEST(ChecksRun, AnUnreliableCompletionMarksNothingAndAnErrorEndsTheRunWithItsText)
{
    Fixture f;
    f.run({Check::CriticalMistakes});
    auto complete = completed({"critical_mistakes"}, {});
    // checks_run now names a category that has no outcome, so the account does not add up.
    complete.checks_run.push_back("word_choice");
    f.event(complete);
    EXPECT_TRUE(f.state().outcomes().empty());
    // Current speaks of the text and not of the completion's reliability: the page has not
    // changed, so it stays true though no category is marked.
    EXPECT_TRUE(f.state().current());
    EXPECT_EQ(f.state().notice(), util::SharedString(std::string(outcomes::unreliable_notice)));
    f.run({Check::CriticalMistakes});
    // Starting again clears the notice left by the run before.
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
    // The first text is for a run, the second for a rewrite. A service error passes its own
    // message through; when that is empty, the run's text is empty as well, while the rewrite
    // falls back to a general one.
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
    // This kind has no wording of its own for runs; the error's text is passed on as it is.
    EXPECT_EQ(failure_message(unreadable), unreadable.text());
}

TEST(ChecksRun, ARunLeftBeforeItsFirstIssueResumesOnlyOnTheUnchangedPage)
{
    for (bool edited : {false, true}) {
        // A new fixture for each pass, so a run kept in memory by the first cannot resume in the
        // second.
        Fixture f;
        f.run({Check::CriticalMistakes, Check::WordChoice});
        auto const id = f.state().running()->operation_id;
        f.close_checks();
        if (edited) {
            // The page is edited while no checks are open, so the change has to be found out on
            // reopening.
            f.type_at_end("!");
        }
        f.open_checks();
        if (edited) {
            EXPECT_FALSE(f.state().running());
        } else {
            ASSERT_TRUE(f.state().running());
            // The same id and the same checks show that the old operation goes on and was not
            // replaced by a new one.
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
        // "teh" at 5..8 also lies inside the sentence advice, which quotes "Tie teh knot.", so
        // this one correction closes both issues.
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
    // Accepting needs a window, which act does not provide, so the call goes through with_window.
    // The argument is the issue's number.
    auto const accept = [&](std::uint64_t number) {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            f.checks->update(app, [&](Checks& c, vorn::Context<Checks>& ccx) { c.accept(number, window, ccx); });
        });
        f.cx.run_until_parked();
    };
    accept(0);
    EXPECT_EQ(editor::notation::print(f.read().document()), "<p>Tie the knot. Then the end.</p>");
    // An issue is found by open only while it is open, so the null shows that accepting closed it.
    EXPECT_EQ(f.state().issues().open(0), nullptr);
    // The same word reported again over text the writer has already corrected: nothing happens.
    f.event(misspelling("again"));
    accept(1);
    EXPECT_EQ(editor::notation::print(f.read().document()), "<p>Tie the knot. Then the end.</p>");
}

TEST(ChecksFixes, ARewriteAnswersWithinItsTimeLimitOrSaysItTimedOut)
{
    Fixture f;
    f.run({Check::AccuracyClarity});
    f.event(sentence_advice());
    // No completion has arrived yet: an issue can be rewritten as soon as it is listed. The
    // rewrite is filed under the issue's number, here 0.
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    ASSERT_TRUE(f.state().rewrites().at(0).task);
    // Asked again while it runs: nothing new.
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    // One second short of the limit the task still runs. The next second reaches it exactly, and
    // an error takes the task's place.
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
        // The answer is handed in directly, in the same update as the new request, because the
        // channel never delivers one.
        c.rewritten(0, rewritten::Fixed{"Tie the knot.", "checks_fix_1"}, ccx);
        return 0;
    });
    EXPECT_EQ(f.state().rewrites().at(0).suggestion, "Tie the knot.");
    // The time-out text of the first try has to go, or it would stand beside the new suggestion.
    EXPECT_FALSE(f.state().rewrites().at(0).error);
    EXPECT_NE(f.cx.read_entity(f.ratings, [](ratings::ResultRatings const& r, vorn::App&) { return r.get("checks_fix_1"); }), nullptr);
}

TEST(ChecksFixes, LeavingStopsARewriteUnderWayAndTheCardSaysSoOnReturn)
{
    Fixture f;
    f.run({Check::AccuracyClarity});
    f.event(sentence_advice());
    // The run is finished first, so the rewrite is what is still under way when the checks close.
    f.event(completed({"accuracy_clarity"}, {sentence_advice()}));
    f.act([](Checks& c, auto& ccx) { c.rewrite(0, ccx); return 0; });
    f.close_checks();
    f.open_checks();
    // Checked before the lookups below, since at throws for a missing key. The entry outlives the
    // closed checks under the same issue number, but its task does not, and the error tells why no
    // suggestion came.
    ASSERT_EQ(f.state().rewrites().count(0), 1u);
    EXPECT_FALSE(f.state().rewrites().at(0).task);
    EXPECT_EQ(f.state().rewrites().at(0).error, util::SharedString(std::string(fixes::stopped_on_leaving)));
}

}  // namespace
}  // namespace assist::checks
