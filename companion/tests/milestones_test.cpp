// Word counts and the milestones they reach.

#include <chrono>

#include <gtest/gtest.h>

#include "companion/milestones/milestones.h"

namespace workspace::vael::milestones {
namespace {

using namespace std::chrono_literals;

TEST(MilestonesTest, WordsJoinedOnlyBetweenLetters)
{
    struct Case {
        std::string_view text;
        std::uint64_t words;
    };
    // A hyphen or apostrophe joins only with a letter on both sides: "don’t" is one word, but in
    // "rock-'n'-roll" each hyphen touches an apostrophe, so rock, n and roll count apart. Digits
    // make a word, an emoji doesn't.
    Case const cases[] = {
        {"rock-'n'-roll", 3}, {"well-known", 1}, {"-", 0},          {"don\u2019t stop", 2}, {"'tis end-", 2},
        {"a--b", 2},          {"caf\u00e9 42", 2}, {"\U0001F600 ok", 1}, {"", 0},              {"  \n ", 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(words(c.text), c.words) << c.text;
    }
}

TEST(MilestonesTest, TheHighestReachedSpeaksForAll)
{
    struct Case {
        std::size_t next;
        std::uint64_t added;
        std::optional<std::size_t> reached;
    };
    // Milestones below the index `next` no longer count. From 0, 2,340 words pass several at once
    // and give only the highest, 4; from 5, 2,999 words are one short of the next.
    Case const cases[] = {
        {0, 249, std::nullopt}, {0, 250, 0}, {0, 2'340, 4}, {5, 2'999, std::nullopt}, {5, 3'000, 5}, {7, 9'000, 7}, {8, 9'000, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(reached(c.next, c.added), c.reached) << c.next << " " << c.added;
    }
    EXPECT_EQ(remark(250), "250 new words already. Keep going.");
    EXPECT_EQ(remark(500), "That's 500 new words. Lovely.");
    EXPECT_EQ(remark(1000), "A thousand new words this sitting. Brilliant.");
    EXPECT_EQ(remark(2000), "2,000 new words. You're on a roll.");
    EXPECT_EQ(remark(5000), "5,000 new words. You're on a roll.");
}

TEST(MilestonesTest, CountsAreTwoSecondsApart)
{
    // The wait is two seconds less the time since the last count: 500 ms ago leaves 1,500 ms. A
    // last count one second ahead gives two seconds, not three.
    runtime::Instant const at{100s};
    EXPECT_EQ(delay(std::nullopt, at), 0s);
    EXPECT_EQ(delay(at - 500ms, at), 1500ms);
    EXPECT_EQ(delay(at - 2s, at), 0s);
    EXPECT_EQ(delay(at + 1s, at), 2s) << "a clock set back counts as no time passed";
}

}  // namespace
}  // namespace workspace::vael::milestones
