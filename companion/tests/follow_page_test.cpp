// The followed page as text and the watcher's hand-over of finished paragraphs, on real documents.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "companion/follow/page.h"
#include "companion/follow/watcher.h"

namespace workspace::vael::follow {
namespace {

using namespace document::testing;
using page::QuotedPassage;
using page::Range;
using page::TextBlock;

// For n > 0 the result has n * length + n - 1 characters: `words(8)` is 39 long and `words(8,
// "ab")` 23, which the length cases below rely on.
std::string words(std::size_t n, std::string_view word = "word")
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += (i ? " " : "");
        out += word;
    }
    return out;
}

TEST(FollowPageTest, TextblocksInsideListsWithTheirWholeText)
{
    // Positions: h [0,7), ul [7,21) with li [8,14) p [9,13) and li [14,20) p [15,19), code [21,25).
    auto const page = doc(h(1, "Title"), ul(li(p("ab")), li(p("c", br()))), code("x=1"), hr());
    // The numbers bound the text, not its block: the heading fills [0,7), its letters 1 to 6. A
    // break takes one position and reads as a newline; the rule adds no entry.
    std::vector<TextBlock> const expected{{"Title", 1, 6}, {"ab", 10, 12}, {"c\n", 16, 18}, {"x=1", 22, 25}};
    EXPECT_EQ(page::collect_textblocks(page.root()), expected);

    // Outer space is cut from a block, and the empty one leaves no second gap between its
    // neighbours.
    std::vector<TextBlock> const blocks{{"  one \n", 1, 8}, {"", 10, 10}, {"three", 12, 17}};
    EXPECT_EQ(page::page_text(blocks), "one\n\nthree");
}

TEST(FollowPageTest, CaretBlockOnlyStrictlyInsideATopLevelBlock)
{
    // Positions: p "One" [0,5), h "Hi" [5,9), hr [9,10), ul [10,17).
    auto const page = doc(p("One"), h(2, "Hi"), hr(), ul(li(p("a"))));
    struct Case {
        document::Position at;
        std::optional<page::CaretBlock> block;
    };
    // The 4 is the number of top-level blocks on the page; the index before it counts from zero.
    // Carets at 0, 5, 9 and 17 stand on a block's edge, and 99 is past the end. In the list the
    // whole list is the block, 11 to 16, though its letter stands at 13.
    Case const cases[] = {
        {0, std::nullopt},
        {1, page::CaretBlock{"One", 0, 4, 1, 4, true}},
        {4, page::CaretBlock{"One", 0, 4, 1, 4, true}},
        {5, std::nullopt},
        {7, page::CaretBlock{"Hi", 1, 4, 6, 8, false}},
        {9, std::nullopt},
        {12, page::CaretBlock{"a", 3, 4, 11, 16, false}},
        {16, page::CaretBlock{"a", 3, 4, 11, 16, false}},
        {17, std::nullopt},
        {99, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(page::caret_block(page.root(), c.at), c.block) << c.at;
    }
}

TEST(FollowPageTest, OccurrencesKeepWordEdgesOnTheirLettersOnly)
{
    struct Case {
        std::string_view text;
        std::string_view quote;
        std::vector<std::size_t> found;
    };
    // Offsets are bytes: é takes two, so the second "café" starts at 7. A letter or digit at
    // either end of the quote must not touch another one outside it, which rules out "doorway" and
    // the 3 in "x3"; after "Stop!" a letter may follow. Matches don't overlap, and case counts.
    Case const cases[] = {
        {"the door, a doorway, door", "door", {4, 21}},
        {"Stop!Now stop!", "Stop!", {0}},
        {"stop!now", "stop!", {0}},
        {"-----", "--", {0, 2}},
        {"aaa aa", "aa", {4}},
        {"caf\u00e9s caf\u00e9", "caf\u00e9", {7}},
        {"x3 3", "3", {3}},
        {"", "a", {}},
        {"abc", "", {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(page::occurrences(c.text, c.quote), c.found) << c.text << " / " << c.quote;
    }
}

TEST(FollowPageTest, QuotedRangesCountUtf16Units)
{
    // In units the first range starts at 10 + 2 + 1 + 4 = 17 and ends eight later, at 25. Counted
    // in bytes, the emoji would take four and push the start to 19.
    TextBlock const block{"\U0001F600 the red door and the red door", 10, 44};
    auto const passage = page::quoted_in(block, "red door");
    ASSERT_TRUE(passage);
    // The emoji is two units, then one space and "the ".
    std::vector<Range> const ranges{{17, 25}, {34, 42}};
    EXPECT_EQ(passage->ranges, ranges);
    EXPECT_EQ(passage->block, (Range{10, 44}));
    EXPECT_EQ(page::quoted_in(block, "red doors"), std::nullopt);
    EXPECT_EQ(page::quoted_in(block, ""), std::nullopt);
}

TEST(FollowPageTest, LocatedPrefersTheParagraphItself)
{
    // The first block holds the quote too, so a plain search from the top would stop there. The
    // second equals the paragraph once its outer space is ignored, and wins.
    std::vector<TextBlock> const blocks{{"a red door", 1, 11}, {" the red door stood ", 13, 33}, {"a cat", 35, 40}};
    auto const own = page::located(blocks, "the red door stood", "red door");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->block, (Range{13, 33}));
    // A paragraph no longer on the page: the first block holding the quote.
    auto const anywhere = page::located(blocks, "gone", "red door");
    ASSERT_TRUE(anywhere);
    EXPECT_EQ(anywhere->block, (Range{1, 11}));
    EXPECT_EQ(page::located(blocks, "a cat ", ""), (QuotedPassage{{}, {35, 40}}));
    EXPECT_EQ(page::located(blocks, "gone", ""), std::nullopt);
    EXPECT_EQ(page::located(blocks, "a cat", "dog"), std::nullopt);
}

TEST(FollowPageTest, SentenceEnds)
{
    struct Case {
        std::string_view text;
        bool ends;
    };
    // Trailing space and closing quotes or brackets are passed over before the last character is
    // judged. Text made only of those has nothing left to judge and ends no sentence.
    Case const cases[] = {
        {"It was late.", true},     {"It was late\u2026", true}, {"\"Go.\"\u2019 ", true}, {"He said \"why?\u201d", true},
        {"(Really!)", true},        {"It was late,", false},     {"It was", false},        {"\"\u201d)", false},
        {"   ", false},             {"", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(watcher::ends_sentence(c.text), c.ends) << c.text;
    }
}

// GoogleTest builds a new fixture for each test, so what one watcher remembers as handed on never
// reaches the next test.
class HandOnTest : public ::testing::Test {
protected:
    // The block's own text stays empty: what is handed on comes from the page, at the index given
    // to `hand_on`.
    watcher::WriterBlock block(std::string page_id = "page-1") const { return {"project-1", std::move(page_id), "", 0, 0}; }
    watcher::ParagraphWatcher watcher;
};

TEST_F(HandOnTest, LengthsThatAreRead)
{
    std::string const long_word(500, 'x');
    struct Case {
        std::string text;
        bool handed;
    };
    // Eight words are the least and 4,000 characters the most. The seven long words come to 3,506
    // characters, so only their number rules them out. The z's join the last "ab" without a space:
    // 23 + 3,977 is 4,000, still in eight words.
    Case const cases[] = {
        {words(8), true},
        {" " + words(7, long_word) + " ", false},
        {words(8, "ab") + std::string(4000 - 23, 'z'), true},
        {words(8, "ab") + std::string(4001 - 23, 'z'), false},
    };
    for (auto const& c : cases) {
        auto const page = doc(p(c.text));
        EXPECT_EQ(watcher.hand_on(block(), 0, page).has_value(), c.handed) << c.text.size();
    }
}

TEST_F(HandOnTest, OnlyParagraphsWithThePageBeforeThem)
{
    std::string const eight = words(8);
    auto const page = doc(h(1, "Title"), p("Once,", br(), "there"), ul(li(p(eight))), p(" " + eight + " "));
    EXPECT_EQ(watcher.hand_on(block(), 0, page), std::nullopt);
    EXPECT_EQ(watcher.hand_on(block(), 2, page), std::nullopt);
    EXPECT_EQ(watcher.hand_on(block(), 9, page), std::nullopt);
    auto const finished = watcher.hand_on(block(), 3, page);
    ASSERT_TRUE(finished);
    EXPECT_EQ(*finished, (watcher::FinishedParagraph{"project-1", "page-1", eight, "Title\n\nOnce,\nthere\n\n" + eight}));
}

TEST_F(HandOnTest, BeforeKeepsItsLastTwelveThousandCharacters)
{
    std::string const head(500, 'a');
    std::string body;
    // `std::string(n, c)` repeats a single byte and é takes two, hence the loop. A limit in bytes
    // would keep only 6,000 of them.
    for (std::size_t i = 0; i < 11'998; ++i) {
        body += "\u00e9";
    }
    auto const page = doc(p(head + body), p(words(8)));
    auto const finished = watcher.hand_on(block(), 1, page);
    ASSERT_TRUE(finished);
    // Of 12,498 characters (no separator after the last block before it) the last 12,000 go.
    EXPECT_EQ(finished->before, "aa" + body);
}

TEST_F(HandOnTest, EachParagraphOncePerPageUntilForgotten)
{
    auto const page = doc(p(words(8)));
    EXPECT_TRUE(watcher.hand_on(block(), 0, page));
    EXPECT_FALSE(watcher.hand_on(block(), 0, page));
    EXPECT_TRUE(watcher.hand_on(block("page-2"), 0, page));
    // Two entries are remembered by now, so these make one more than the limit, and the oldest,
    // the paragraph first handed on for page-1, is dropped. That is why it is handed on again
    // below. The number makes each text new.
    for (std::size_t i = 0; i < watcher::handed_limit - 1; ++i) {
        ASSERT_TRUE(watcher.hand_on(block(), 0, doc(p(words(8) + " " + std::to_string(i)))));
    }
    EXPECT_EQ(watcher.handed.size(), watcher::handed_limit);
    EXPECT_TRUE(watcher.hand_on(block(), 0, page));
}

}  // namespace
}  // namespace workspace::vael::follow
