// Applying plain text and proposals over a stretch of the page.

#include "editor/commands/apply_text.h"

#include <gtest/gtest.h>

#include "editor/tests/outcome.h"

namespace {

using namespace editor::commands;
using editor::notation::outcome;
using editor::notation::parse;
using editor::notation::print;

// One replacement written in the page notation, where [ and ] mark the selection and | the caret.
// The tests parse before, apply text over the selection and compare the printed outcome, in which
// "nothing" stands for a call that made no edit.
struct Case {
    std::string_view before;  // the range to replace is the selection
    std::string_view text;
    std::string_view expected;
};

TEST(ApplyText, KeepsSeparatingSpacesAndSplitsParagraphs)
{
    // A space at the edge of the selection survives when the text lacks it: replacing " and" with
    // "or" gives "cats or dogs". One line feed becomes a hard break, and two or more separate
    // paragraphs. In a selection across paragraphs the new ones stand apart from the remains "a"
    // and "d".
    Case const cases[] = {
        {"<p>cats[ and] dogs</p>", "or", "<p>cats or| dogs</p>"},
        {"<p>the [dogs ]run</p>", "cats", "<p>the cats |run</p>"},
        {"<p>a [fix] b</p>", "fix", "nothing"},
        {"<p>a [x] b</p>", "\n\n  y", "<p>a   y| b</p>"},  // blank lines at the start go; the spaces stay
        {"<p>a[x]b</p>", "1\n2", "<p>a1<br>2|b</p>"},
        {"<p>a[b</p><p>c]d</p>", "x\n\ny", "<p>a</p><p>x</p><p>y|</p><p>d</p>"},
        {"<p>a[b</p><p>c]d</p>", "x\n\n\ny", "<p>a</p><p>x</p><p>y|</p><p>d</p>"},
        // An empty fix removes the word, with one of the spaces around it.
        {"<p>the [very] big</p>", "", "<p>the |big</p>"},
        {"<p>a[b]c</p>", "", "<p>a|c</p>"},
        {"<p>a[]c</p>", "", "nothing"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        auto result = apply_text::apply_text(page.doc, page.anchor, page.head, c.text);
        EXPECT_EQ(outcome(result), c.expected) << c.before << " <- " << c.text;
        // The result has two layers: whether the call succeeded, and whether there is an edit.
        // Only a real edit has a history kind to check.
        if (result && *result) {
            EXPECT_EQ((*result)->history_kind, HistoryKind::Standalone);
        }
    }
}

TEST(ApplyProposedText, EveryLineFeedInAPieceIsAHardBreak)
{
    // Unlike apply_text, the first and last pieces join the text around the selection. In
    // "x\n\n\ny" the first two line feeds split the paragraph and the third is left over as a
    // break before "y".
    Case const cases[] = {
        {"<p>a[b</p><p>c]d</p>", "x\n\n\ny", "<p>ax</p><p><br>y|d</p>"},
        {"<p>a[x]b</p>", "yz", "<p>ayz|b</p>"},
        {"<p>a[x]b</p>", "1\n\n2", "<p>a1</p><p>2|b</p>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(apply_text::apply_proposed_text(page.doc, page.anchor, page.head, c.text)), c.expected)
            << c.before;
    }
}

TEST(Proposal, CarriesTheTextStyleAroundIt)
{
    auto page = parse("<p><ts size=16 font=serif><b>ab[c]d</b></ts></p>");
    auto edit = proposal::replace_range(page.doc, page.anchor, page.head, "XY");
    ASSERT_TRUE(edit && *edit);
    // The new text takes the size and font around it but not the bold, so the styled run is split
    // in three.
    EXPECT_EQ(outcome(**edit), "<p><ts size=16 font=serif><b>ab</b></ts><ts size=16 font=serif>XY</ts>|<ts size=16 font=serif><b>d</b></ts></p>");

    auto same = proposal::replace_range(page.doc, page.anchor, page.head, "c");
    ASSERT_TRUE(same);
    // Replacing "c" with itself succeeds without an edit, so its bold is not lost.
    EXPECT_FALSE(*same);

    // Position 0 is before the paragraph and its text starts at 1, so 2 to 3 covers "b".
    auto split = proposal::replace_range(parse("<p>a[b]c</p>").doc, 2, 3, "one\n\ntwo");
    ASSERT_TRUE(split && *split);
    EXPECT_EQ(outcome(**split), "<p>aone</p><p>two|c</p>");
}

TEST(Proposal, InsertsAfterTheBlockItIsIn)
{
    struct AfterCase {
        std::string_view before;
        std::string_view text;
        std::string_view expected;
    };
    // The block holding the caret is never split: with the caret inside "ab", the new paragraph
    // follows the whole of it. Blank text still adds one empty paragraph, and inside a list item
    // the paragraphs stay in that item.
    AfterCase const cases[] = {
        {"<p>a|b</p>", "new", "<p>ab</p><p>new|</p>"},
        {"<p>a|b</p>", "   \n\n ", "<p>ab</p><p>|</p>"},
        {"<ul><li><p>a|</p></li></ul>", "x\n\ny", "<ul><li><p>a</p><p>x</p><p>y|</p></li></ul>"},
        {"<p>a</p>|<p>b</p>", "x", "<p>a</p><p>x|</p><p>b</p>"},
    };
    for (AfterCase const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(proposal::insert_after_block(page.doc, page.anchor, c.text)), c.expected) << c.before;
    }
}

TEST(Proposal, ParagraphsDropBlankEnds)
{
    auto blocks = proposal::paragraphs("\n\n  \n\na\nb\n\n\n\nc\n\n  ", {});
    ASSERT_TRUE(blocks);
    std::string printed;
    for (auto const& block : *blocks) {
        printed += print(block);
    }
    // Printing the blocks end to end checks their number and order at once. The four line feeds
    // before "c" make one split, with no empty paragraph between.
    EXPECT_EQ(printed, "<p>a<br>b</p><p>c</p>");
}

}  // namespace
