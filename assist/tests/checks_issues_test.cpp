// The checks' issues, fixes, outcomes, score and sweep.

#include "assist/checks/issues.h"

#include <gtest/gtest.h>

#include "assist/checks/fixes/fix.h"
#include "assist/checks/outcomes.h"
#include "assist/checks/score.h"
#include "assist/checks/sweep.h"
#include "editor/tests/notation.h"

namespace assist::checks {
namespace {

using catalog::Check;
using issues::Issue;
using issues::Issues;
using realtime::checks::CheckIssue;
using realtime::checks::IssueAction;
using realtime::checks::Severity;

// "teh" at offsets 4..7 of "Tie teh knot. Teh end."
auto const issues_page = editor::notation::doc("<p>Tie teh knot. Teh end.</p>");

CheckIssue spelling(std::string id, std::uint64_t start, std::string word, std::string fix)
{
    CheckIssue issue;
    issue.id = std::move(id);
    issue.check_type = "critical_mistakes";
    issue.severity = Severity::Error;
    issue.message = "Misspelled";
    issue.start_offset = start;
    // The size is read before the next line moves the word away. It counts bytes, which match text
    // offsets for ASCII words only.
    issue.end_offset = start + word.size();
    issue.original_text = std::move(word);
    issue.action_type = IssueAction::InlineReplace;
    issue.replacement_text = std::move(fix);
    // With spaces around the value, the tests that group misspellings depend on the trimming as
    // well.
    issue.metadata.text = R"({"problem_type":" spelling "})";
    return issue;
}

// Every advice covers "Tie" with the same message, so two of one category differ only in id and
// severity. A replace can take them for duplicates, while add lists each of them.
CheckIssue advice(std::string id, std::string check, Severity severity)
{
    CheckIssue issue;
    issue.id = std::move(id);
    issue.check_type = std::move(check);
    issue.severity = severity;
    issue.message = "Consider";
    issue.start_offset = 0;
    issue.end_offset = 3;
    issue.original_text = "Tie";
    issue.action_type = IssueAction::Advisory;
    return issue;
}

// One comparison of this list checks order, number and closed state together. The number is given
// when an issue is first added and is not its index in the list.
std::vector<std::pair<std::string, bool>> listed(Issues const& issues)
{
    std::vector<std::pair<std::string, bool>> out;
    for (auto const& issue : issues.list()) {
        out.emplace_back(issue.issue.id + "#" + std::to_string(issue.number), issue.closed);
    }
    return out;
}

TEST(ChecksIssues, PlacementClosesWhatNoLongerStandsAndDropsUnknownCategories)
{
    auto const e = extraction::Extraction::collect(issues_page);
    auto const placed = Issue::place(spelling("a", 4, "teh", "the"), issues_page, e);
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->closed);
    EXPECT_EQ(placed->range, (document::Range{5, 8}));
    // From offset 5 the page reads "eh " instead of "teh", and 400 lies beyond its 22 characters.
    // Both issues are still returned, but closed.
    EXPECT_TRUE(Issue::place(spelling("b", 5, "teh", "the"), issues_page, e)->closed);
    EXPECT_TRUE(Issue::place(spelling("c", 400, "teh", "the"), issues_page, e)->closed);
    auto stale = spelling("d", 4, "teh", "the");
    // The word itself still matches at 4..7, but the page's sentence has "teh" where this one has
    // "the". A sentence that differs is enough to close the issue.
    stale.source_sentence = "Tie the knot.";
    stale.sentence_start_offset = 0;
    stale.sentence_end_offset = 13;
    EXPECT_TRUE(Issue::place(stale, issues_page, e)->closed);
    auto unknown = spelling("e", 4, "teh", "the");
    // Category names are compared exactly. The capital makes this one unknown, and then there is
    // no issue at all, not a closed one.
    unknown.check_type = "Critical_mistakes";
    EXPECT_FALSE(Issue::place(unknown, issues_page, e));
}

TEST(ChecksIssues, SpellingIsReadFromTheMetadataAsATrimmedWord)
{
    struct Case {
        // Either key will do, but the value must be a JSON string. White space at its ends is
        // dropped, including the escaped line feed once the JSON is read, while "Spelling" with a
        // capital does not count.
        char const* metadata;
        bool spelling;
    };
    Case const cases[] = {
        {R"({"problem_type":"spelling"})", true},     {R"({"problem_type":" spelling\n"})", true},
        {R"({"detector_type":"spelling"})", true},    {R"({"problem_type":"Spelling"})", false},
        {R"({"problem_type":["spelling"]})", false},  {R"({"problem_type":"grammar"})", false},
        {"{}", false},
    };
    for (auto const& c : cases) {
        auto issue = spelling("a", 4, "teh", "the");
        issue.metadata.text = c.metadata;
        EXPECT_EQ(issues::is_spelling(issue), c.spelling) << c.metadata;
    }
}

TEST(ChecksIssues, DismissingAMisspellingClosesItsRepeatsWithTheSameCorrectionOnly)
{
    Issues issues;
    issues.add(spelling("a", 4, "teh", "the"), issues_page);
    // "Teh" with " The " is a repeat of "teh" with "the": case and outer spaces are ignored when
    // misspellings are matched.
    issues.add(spelling("b", 14, "Teh", " The "), issues_page);
    auto other_fix = spelling("c", 14, "Teh", "Ten");
    other_fix.id = "c";
    issues.add(other_fix, issues_page);
    auto sentence = spelling("d", 14, "Teh", "the");
    // A sentence replacement is not a word correction, so it is no repeat even with the same word
    // and the same new text.
    sentence.action_type = IssueAction::SentenceReplace;
    issues.add(sentence, issues_page);
    issues.dismiss(0);
    EXPECT_EQ(listed(issues), (std::vector<std::pair<std::string, bool>>{{"a#0", true}, {"b#1", true}, {"c#2", false}, {"d#3", false}}));
    // Dismissed twice, or a number nobody has: nothing more changes.
    issues.dismiss(0);
    issues.dismiss(9);
    EXPECT_EQ(listed(issues)[2].second, false);
    // A new report of the same misspelling arrives closed.
    issues.add(spelling("e", 4, "teh", "the"), issues_page);
    EXPECT_TRUE(issues.list().back().closed);
}

TEST(ChecksIssues, ACompletionKeepsNumbersAndClosedStateOfTheSameIdAndSortsByStart)
{
    Issues issues;
    // Another correction, so that closing "gone" leaves it open.
    issues.add(spelling("late", 14, "Teh", "Ten"), issues_page);
    issues.add(advice("tip", "word_choice", Severity::Suggestion), issues_page);
    issues.add(spelling("gone", 4, "teh", "the"), issues_page);
    // The argument is the issue's number, not an index: 2 is "gone", the third one added.
    issues.dismiss(2);
    std::vector<Check> const requested{Check::CriticalMistakes};
    std::vector<Check> const completed{Check::CriticalMistakes};
    // Both spelling issues come under ids already listed, so they take back numbers 2 and 0, and
    // "gone" stays closed. The accuracy advice is dropped because its category was not requested.
    // Sorting by start gives offsets 0, 4 and 14.
    issues.replace({spelling("gone", 4, "teh", "the"), spelling("late", 14, "Teh", "Ten"),
                    advice("not-asked", "accuracy_clarity", Severity::Info)},
                   requested, completed, issues_page);
    // The word-choice tip stays; both spelling issues come back with their numbers, "gone" closed.
    EXPECT_EQ(listed(issues), (std::vector<std::pair<std::string, bool>>{{"tip#1", false}, {"gone#2", true}, {"late#0", false}}));
    // Neither the returning ids nor the dropped advice used up a number, so the next is still 3.
    EXPECT_EQ(issues.next(), 3u);
}

TEST(ChecksIssues, APartialCategoryKeepsItsIssuesBesideTheNewOnesUnlessDuplicated)
{
    Issues issues;
    issues.add(advice("old", "word_choice", Severity::Suggestion), issues_page);
    issues.add(advice("twin", "word_choice", Severity::Suggestion), issues_page);
    auto same_place = advice("new-twin", "word_choice", Severity::Suggestion);
    std::vector<Check> const requested{Check::WordChoice};
    // No category completed, so an issue that the report leaves out is not removed for that alone.
    // "twin" returns under its id and keeps number 1. It matches "new-twin" in category, range and
    // message too, yet both stay, as both are in the new report.
    issues.replace({advice("twin", "word_choice", Severity::Warning), same_place}, requested, {}, issues_page);
    // "old" and the new "new-twin" share category, range and message: the old one goes.
    EXPECT_EQ(listed(issues), (std::vector<std::pair<std::string, bool>>{{"twin#1", false}, {"new-twin#2", false}}));
}

TEST(ChecksIssues, FollowingTheEditorsAnnotationsMovesOrClosesOpenIssues)
{
    Issues issues;
    issues.add(spelling("a", 4, "teh", "the"), issues_page);
    issues.add(spelling("b", 14, "Teh", "The"), issues_page);
    auto annotations = issues.annotations();
    ASSERT_EQ(annotations.size(), 2u);
    EXPECT_EQ(annotations[0].text, "teh");
    EXPECT_EQ(annotations[0].kind, 0);
    // Imitates an edit that pushed the word two positions along, from 5..8 to 7..10.
    annotations[0].start += 2;
    annotations[0].end += 2;
    // An issue whose annotation is missing is closed by follow but stays in the list.
    annotations.pop_back();
    issues.follow(annotations);
    EXPECT_EQ(issues.list()[0].range, (document::Range{7, 10}));
    EXPECT_TRUE(issues.list()[1].closed);
}

TEST(ChecksScore, FiveCompletedChecksOnTheCurrentTextWeighTheOpenIssues)
{
    std::vector<outcomes::Outcome> all;
    for (auto const check : catalog::all) {
        all.push_back({outcomes::Status::Completed, check});
    }
    // Issues get the numbers 0, 1, 2 in the order of the severities, so dismissing the first
    // numbers closes the first severities. As they are no misspellings, a dismissal closes just
    // the one.
    auto weighed = [&](std::vector<Severity> severities, std::size_t closed = 0) {
        Issues issues;
        for (std::size_t i = 0; i < severities.size(); ++i) {
            issues.add(advice(std::to_string(i), "word_choice", severities[i]), issues_page);
        }
        for (std::size_t i = 0; i < closed; ++i) {
            issues.dismiss(i);
        }
        return score::score(all, false, false, true, issues);
    };
    using S = Severity;
    EXPECT_EQ(weighed({}), 100u);
    // Of the 35 points lost, 12 go to the two warnings, at the 6 that the last of these cases
    // shows, and 23 to the two errors and the suggestion.
    EXPECT_EQ(weighed({S::Error, S::Error, S::Warning, S::Warning, S::Suggestion}), 65u);
    EXPECT_EQ(weighed({S::Info, S::Info}), 100u);
    // Eight equal whole-number weights cannot add up to a loss of 70, so 30 is where the loss
    // stops and not the plain sum.
    EXPECT_EQ(weighed(std::vector<S>(8, S::Error)), 30u);
    // The error is dismissed and costs nothing, so 6 is what the remaining warning takes.
    EXPECT_EQ(weighed({S::Error, S::Warning}, 1), 94u);
    // No open issues would score 100, so the missing scores below come from the flags or the
    // outcomes. A score needs the flags false, false, true; changing any one of them takes it
    // away.
    Issues none;
    EXPECT_EQ(score::score(all, true, false, true, none), std::nullopt);
    EXPECT_EQ(score::score(all, false, true, true, none), std::nullopt);
    EXPECT_EQ(score::score(all, false, false, false, none), std::nullopt);
    auto skipped = all;
    // One category that did not complete, or a fifth outcome that is missing, gives no score
    // rather than a lower one.
    skipped[3].status = outcomes::Status::Skipped;
    EXPECT_EQ(score::score(skipped, false, false, true, none), std::nullopt);
    EXPECT_EQ(score::score(std::span(all).first(4), false, false, true, none), std::nullopt);
}

realtime::checks::CheckOutcome outcome(std::string check, realtime::checks::OutcomeStatus status)
{
    // A reliable completed outcome has no failed step, so "read" is listed as failed for the other
    // statuses alone.
    bool const completed = status == realtime::checks::OutcomeStatus::Completed;
    return {std::move(check), status, {"scan"}, completed ? std::vector<std::string>{} : std::vector<std::string>{"read"}, {}};
}

TEST(ChecksOutcomes, ACompletionIsReliableOnlyWhenItsAccountAddsUp)
{
    using realtime::checks::OutcomeStatus;
    std::vector<Check> const asked{Check::CriticalMistakes, Check::WordChoice};
    // Only the completed category stands in checks_run, though both have an outcome. The issue
    // list is empty but present; leaving it out altogether is one of the failures below.
    auto const good = realtime::checks::ChecksComplete{
        {"critical_mistakes"},
        std::vector<CheckIssue>{},
        std::vector{outcome("critical_mistakes", OutcomeStatus::Completed), outcome("word_choice", OutcomeStatus::Partial)}};
    struct Case {
        char const* name;
        std::function<void(realtime::checks::ChecksComplete&)> change;
        bool reliable;
    };
    Case const cases[] = {
        {"as sent", [](auto&) {}, true},
        {"checks_run misses a completed one", [](auto& c) { c.checks_run.clear(); }, false},
        {"checks_run names an extra", [](auto& c) { c.checks_run.push_back("word_choice"); }, false},
        {"no issues", [](auto& c) { c.issues.reset(); }, false},
        {"no outcomes", [](auto& c) { c.check_outcomes.reset(); }, false},
        {"one outcome short", [](auto& c) { c.check_outcomes->pop_back(); }, false},
        {"twice the same", [](auto& c) { (*c.check_outcomes)[1].check_type = "critical_mistakes"; }, false},
        {"not requested", [](auto& c) { (*c.check_outcomes)[1].check_type = "accuracy_clarity"; }, false},
        {"unknown", [](auto& c) { (*c.check_outcomes)[1].check_type = "tone"; }, false},
        {"empty step name", [](auto& c) { (*c.check_outcomes)[1].failed_steps.push_back(""); }, false},
        {"completed without steps", [](auto& c) { (*c.check_outcomes)[0].completed_steps.clear(); }, false},
        {"completed with a failed step", [](auto& c) { (*c.check_outcomes)[0].failed_steps.push_back("x"); }, false},
    };
    for (auto const& c : cases) {
        // Each row changes its own copy, so what one row breaks does not reach the next.
        auto complete = good;
        c.change(complete);
        EXPECT_EQ(outcomes::reliable(complete, asked).has_value(), c.reliable) << c.name;
    }
    auto const read = outcomes::reliable(good, asked);
    ASSERT_TRUE(read);
    EXPECT_EQ(outcomes::incomplete_notice(*read),
              "Tighten word choice: partial. Completed advice is retained. Retry starts a new analysis.");
    // Cut down to the completed outcome, the list has nothing incomplete to name, and there is no
    // notice.
    EXPECT_EQ(outcomes::incomplete_notice(std::span(*read).first(1)), std::nullopt);
}

TEST(ChecksFixes, AcceptAppliesTheFirstFixThatHoldsAndOffersNoneWithoutOne)
{
    auto const e = extraction::Extraction::collect(issues_page);
    // The sentence matches the page, so placement yields an issue and the optional can be
    // dereferenced. The issue itself still quotes "Tie" at 1..4, which shows that a rewrite
    // targets the sentence's range and not the issue's own.
    auto sentence_issue = [&](IssueAction action, std::optional<std::string> rewrite, std::optional<std::string> replacement) {
        auto issue = advice("s", "accuracy_clarity", Severity::Suggestion);
        issue.action_type = action;
        issue.rewrite_text = std::move(rewrite);
        issue.replacement_text = std::move(replacement);
        issue.source_sentence = "Tie teh knot.";
        issue.sentence_start_offset = 0;
        issue.sentence_end_offset = 13;
        return *Issue::place(issue, issues_page, e);
    };
    using A = IssueAction;
    using F = fixes::Fix;
    document::Range const sentence{1, 14};
    struct Case {
        char const* name;
        Issue issue;
        // The rewrite that was asked for wins over the service's text, even on an advisory issue.
        // An empty one counts as none, unlike an empty inline replacement, which removes the word.
        std::optional<std::string> suggestion;
        std::optional<F> fix;
    };
    Case const cases[] = {
        {"asked rewrite first", sentence_issue(A::SentenceReplace, "Service.", std::nullopt), "Mine.", F{sentence, "Tie teh knot.", "Mine."}},
        {"service rewrite", sentence_issue(A::SentenceReplace, "Service.", std::nullopt), std::nullopt, F{sentence, "Tie teh knot.", "Service."}},
        {"empty suggestion", sentence_issue(A::SentenceReplace, "Service.", std::nullopt), "", F{sentence, "Tie teh knot.", "Service."}},
        // A rewrite text on an issue that is no sentence rewrite, a replacement on one that is no
        // inline correction: nothing Accept could apply, so no Accept.
        {"advisory with rewrite text", sentence_issue(A::Advisory, "Service.", std::nullopt), std::nullopt, std::nullopt},
        {"advisory with replacement", sentence_issue(A::Advisory, std::nullopt, "x"), std::nullopt, std::nullopt},
        {"advisory rewritten", sentence_issue(A::Advisory, std::nullopt, std::nullopt), "Mine.", F{sentence, "Tie teh knot.", "Mine."}},
        {"inline", *Issue::place(spelling("a", 4, "teh", "the"), issues_page, e), std::nullopt, F{{5, 8}, "teh", "the"}},
        {"inline removal", *Issue::place(spelling("a", 4, "teh", ""), issues_page, e), std::nullopt, F{{5, 8}, "teh", ""}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(fixes::chosen_fix(c.issue, c.suggestion), c.fix) << c.name;
    }
    EXPECT_TRUE(fixes::rewritable(sentence_issue(A::Advisory, std::nullopt, std::nullopt)));
    EXPECT_FALSE(fixes::rewritable(*Issue::place(spelling("a", 4, "teh", "the"), issues_page, e)));
}

TEST(ChecksSweep, SettledIssuesLeaveTheGapsBetweenThemUnsettled)
{
    auto const e = extraction::Extraction::collect(issues_page);
    sweep::Sweep sweep{{}, 1, issues_page.content_size()};
    // Settled back to front, yet the gaps come out in page order.
    EXPECT_TRUE(sweep.settle(spelling("b", 14, "Teh", "The"), e));
    EXPECT_TRUE(sweep.settle(spelling("a", 4, "teh", "the"), e));
    auto unfixable = spelling("c", 8, "knot", "x");
    // Without a replacement there is nothing to settle, so "knot" at positions 9..13 stays inside
    // the gap 8..15.
    unfixable.replacement_text.reset();
    EXPECT_FALSE(sweep.settle(unfixable, e));
    // The sweep covers 1..24, the 22 characters and the paragraph's opening and closing aside from
    // position 0. Taking out 5..8 and 15..18 leaves three gaps.
    EXPECT_EQ(sweep.unsettled(), (std::vector<document::Range>{{1, 5}, {8, 15}, {18, 24}}));
}

}  // namespace
}  // namespace assist::checks
