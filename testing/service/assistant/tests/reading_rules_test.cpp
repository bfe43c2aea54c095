// The assistant's reading rules.

#include "testing/service/assistant/reading_rules.h"

#include <gtest/gtest.h>

namespace {

using standin::assistant::reactions_for;
using standin::assistant::recap_for;

TEST(ReadingRules, TheRecapQuotesTheTailsLastSentence)
{
    EXPECT_EQ(recap_for("Mara left the harbour. She waited for Oskar at the gate."), "You left off at \u201cShe waited for Oskar at the gate.\u201d.");
    // A tail cut mid-sentence at its front still ends with its own last sentence.
    EXPECT_EQ(recap_for("arbour at dawn.\n\nThe lamps went out"), "You left off at \u201cThe lamps went out\u201d.");
}

TEST(ReadingRules, ReactionsOnTheLongestSentenceAndEveryShortOneInPageOrder)
{
    std::string const first = "Rain. The house at the end of the lane had a red door and a crooked chimney.";
    std::string const second = "Mara stood by the gate and listened. Nobody came out.";
    auto const reactions = reactions_for(first + "\n\n" + second);
    ASSERT_EQ(reactions.size(), 3U) << reactions.dump();
    EXPECT_EQ(reactions[0]["id"], "reaction-1");
    EXPECT_EQ(reactions[0]["quote"], "Rain.");
    EXPECT_EQ(reactions[0]["paragraph"], first);
    EXPECT_EQ(reactions[1]["quote"], "The house at the end of the lane had a red door and a crooked chimney.");
    EXPECT_EQ(reactions[1]["content"], "This one carries me all the way through.");
    EXPECT_EQ(reactions[2]["id"], "reaction-3");
    EXPECT_EQ(reactions[2]["quote"], "Nobody came out.");
    EXPECT_EQ(reactions[2]["paragraph"], second);
    for (auto const& reaction : reactions) {
        EXPECT_EQ(reaction["kind"], "reaction");
    }
    // The longest sentence of a page of short ones is reacted to once.
    EXPECT_EQ(reactions_for("She ran.").size(), 1U);
    EXPECT_TRUE(reactions_for("").empty());
}

}  // namespace
