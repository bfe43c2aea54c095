// The assistant's editorial checks: each rule over the text it was sent, in UTF-16 offsets, and
// only the categories asked for.

#include "testing/service/assistant/checks_rule.h"

#include <gtest/gtest.h>

namespace standin::assistant {
namespace {

// No word twice in a row, every word in the dictionary, no filler.
std::string forty_one_words()
{
    return "The gray sea rose over the stone harbor wall and the gray sea rose over the old stone harbor wall, and the gray sea rose over the old stone harbor wall and the gray sea rose over the stone harbor wall.";
}

TEST(ChecksRule, EachCategoryFindsItsOwnIssuesInUtf16Offsets)
{
    // The emoji counts two code units, so every offset after it is one more than its byte count
    // would give less two.
    std::string const content = "\xF0\x9F\x8C\x8A teh knot is the the very end. " + forty_one_words();
    auto const critical = check_issues(content, {"critical_mistakes"});
    ASSERT_EQ(critical.size(), 2u);
    EXPECT_EQ(critical[0]["original_text"], "teh");
    EXPECT_EQ(critical[0]["replacement_text"], "the");
    EXPECT_EQ(critical[0]["severity"], "error");
    EXPECT_EQ(critical[0]["metadata"]["problem_type"], "spelling");
    EXPECT_EQ(critical[0]["start_offset"], 3);
    EXPECT_EQ(critical[0]["end_offset"], 6);
    EXPECT_EQ(critical[1]["original_text"], "the the");
    EXPECT_EQ(critical[1]["replacement_text"], "the");
    EXPECT_EQ(critical[1]["severity"], "warning");
    EXPECT_EQ(critical[1]["start_offset"], 15);

    auto const choice = check_issues(content, {"word_choice"});
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0]["original_text"], "very");
    EXPECT_EQ(choice[0]["replacement_text"], "");
    EXPECT_EQ(choice[0]["check_type"], "word_choice");

    auto const clarity = check_issues(content, {"accuracy_clarity"});
    ASSERT_EQ(clarity.size(), 1u);
    EXPECT_EQ(clarity[0]["action_type"], "sentence_replace");
    EXPECT_EQ(clarity[0]["source_sentence"], forty_one_words());
    EXPECT_EQ(clarity[0]["sentence_start_offset"], 33);
    EXPECT_TRUE(clarity[0].contains("rewrite_text"));
    EXPECT_NE(clarity[0]["rewrite_text"], forty_one_words());

    EXPECT_TRUE(check_issues(content, {"dialogue_transitions", "character_perspective"}).empty());
    EXPECT_EQ(check_issues(content, {"critical_mistakes", "word_choice", "accuracy_clarity"}).size(), 4u);
}

TEST(ChecksRule, AFixIsTheRewriteRulesFirstVersionOfTheSentence)
{
    EXPECT_EQ(fixed_sentence("It was very cold."), "It was cold.");
    EXPECT_EQ(fixed_sentence("It was cold."), "It was cold.");
}

}  // namespace
}  // namespace standin::assistant
