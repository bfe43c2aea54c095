// The caption's word-by-word reveal, frame by frame.

#include <chrono>

#include <gtest/gtest.h>

#include "companion/saying/saying.h"

namespace workspace::vael::saying {
namespace {

using namespace std::chrono_literals;

TEST(SayingTest, AThreeWordLineRevealsAt160And250And340Milliseconds)
{
    struct Case {
        std::chrono::milliseconds at;
        char const* shown;
        std::size_t fading;
        bool animating;
    };
    Case const cases[] = {
        {0ms, "\u200B", 0, true},
        {159ms, "\u200B", 0, true},
        {160ms, "It ", 1, true},
        {249ms, "It ", 1, true},
        {250ms, "It has ", 2, true},
        {340ms, "It has words.", 2, true},
        {459ms, "It has words.", 1, true},
        {460ms, "It has words.", 0, false},
    };
    for (auto const& c : cases) {
        auto const frame = reveal("It has words.", c.at);
        EXPECT_EQ(frame.shown, c.shown) << c.at.count();
        EXPECT_EQ(frame.fading.size(), c.fading) << c.at.count();
        EXPECT_EQ(frame.animating, c.animating) << c.at.count();
    }
    // A word just started is transparent, half way through its fade partly there.
    auto const started = reveal("It has words.", 160ms);
    EXPECT_LT(started.fading[0].alpha, 0.01f);
    auto const half = reveal("It has words.", 220ms);
    EXPECT_GT(half.fading[0].alpha, 0.5f);
    EXPECT_LT(half.fading[0].alpha, 1.0f);
}

TEST(SayingTest, WordsAreCutAfterEachSpace)
{
    EXPECT_EQ(words("one"), (std::vector<Word>{{0, 3}}));
    EXPECT_EQ(words("a  b "), (std::vector<Word>{{0, 2}, {2, 3}, {3, 5}}));
    EXPECT_TRUE(words("").empty());
    // A line of one word shows from 160 ms; the doubled space takes its own 90 ms step.
    EXPECT_EQ(reveal("Hello", 160ms).shown, "Hello");
    EXPECT_EQ(reveal("a  b", 250ms).shown, "a  ");
    EXPECT_EQ(reveal("a  b", 340ms).shown, "a  b");
    EXPECT_EQ(reveal("a b", -5ms).shown, "\u200B");
}

}  // namespace
}  // namespace workspace::vael::saying
