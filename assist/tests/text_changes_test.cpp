// The word alignment of a rewrite's changes.

#include "assist/text_changes/text_changes.h"

#include <gtest/gtest.h>

namespace assist::text_changes {
namespace {

using enum ChangeKind;

// Keeps only the token texts, to compare with plain lists. The result holds views, not copies, so
// the text behind them has to outlive it.
std::vector<std::string_view> texts_of(std::vector<Token> const& found)
{
    std::vector<std::string_view> out;
    for (auto const& token : found) {
        out.push_back(token.text);
    }
    return out;
}

// Shows where `tokens` cuts. An apostrophe stays in a word only between letters, so `don't` is one
// token and `boys'` is two. A run of white space is one token, no-break space and byte order mark
// included, while U+0085 is not taken as space. A letter such as é stands alone.
TEST(TextChangesTokens, WordsSpacesAndSingleOtherCharacters)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> tokens;
    } const cases[] = {
        {"don't stop", {"don't", " ", "stop"}},
        {"the boys' room", {"the", " ", "boys", "'", " ", "room"}},
        {"café", {"caf", "é"}},
        {"a \u00A0\u2003\uFEFF\tb", {"a", " \u00A0\u2003\uFEFF\t", "b"}},
        {"a\u0085b", {"a", "\u0085", "b"}},
        {"x2, y", {"x2", ",", " ", "y"}},
        {"", {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(texts_of(tokens(c.text)), c.tokens) << c.text;
    }
    // Offsets are half-open: `ab` takes 0 to 2, so the two spaces run from 2 to 4 and form one
    // token.
    auto const found = tokens("ab  c");
    EXPECT_EQ(found[1].start, 2u);
    EXPECT_EQ(found[1].end, 4u);
    EXPECT_EQ(found[1].kind, TokenKind::Space);
}

// Compares the full list of changes. Neighbouring tokens with the same fate are joined: `do not`
// is three tokens but one insertion. Where a word is swapped, the deletion comes before the
// insertion.
TEST(TextChanges, MarksTheWordsAVersionAdded)
{
    struct Case {
        std::string_view name;
        std::string_view selected;
        std::string_view version;
        std::vector<Change> changes;
    } const cases[] = {
        {"a word swapped", "The cat sat.", "The dog sat.", {{"The ", Same}, {"cat", Deleted}, {"dog", Inserted}, {" sat.", Same}}},
        {"case aligns but is marked", "the end", "The end", {{"the", Deleted}, {"The", Inserted}, {" end", Same}}},
        {"an apostrophe joins a word", "don't", "do not", {{"don't", Deleted}, {"do not", Inserted}}},
        {"white space around the selection is not deleted", "  The cat.\n", "The cat.", {{"The cat.", Same}}},
        {"unchanged", "A.\n\nB.", "A.\n\nB.", {{"A.\n\nB.", Same}}},
        {"an empty version deletes all", "Gone.", "", {{"Gone.", Deleted}}},
        // Stepping back in the new text first would keep "b" instead.
        {"a tie steps back in the old text first", "a b", "b a", {{"b ", Inserted}, {"a", Same}, {" b", Deleted}}},
    };
    for (auto const& c : cases) {
        // The selected text goes first and the version second; swapped, deletions and insertions
        // would change places.
        EXPECT_EQ(changes(c.selected, c.version), c.changes) << c.name;
    }
}

// Feeds the result of `changes` to `paragraphs`, which keeps the new text only. Marks are
// half-open ranges counted from the start of their own paragraph, so `dog` in `The dog sat.` is 4
// to 7, and both `A.` and `B.` are marked 0 to 2 when all is new. Inserted line feeds shape the
// paragraphs but get no mark of their own.
TEST(TextChanges, ParagraphsOfTheNewTextWithTheirMarks)
{
    struct Case {
        std::string_view name;
        std::string_view selected;
        std::string_view version;
        std::vector<MarkedParagraph> paragraphs;
    } const cases[] = {
        {"one word marked", "The cat sat.", "The dog sat.", {{"The dog sat.", {{4, 7}}}}},
        {"an empty version", "The cat sat.", "", {}},
        {"the same text", "A.\n\nB.", "A.\n\nB.", {{"A.", {}}, {"B.", {}}}},
        {"white space only", "A.", "  ", {{"  ", {{0, 2}}}}},
        {"a blank line parts paragraphs", "", "A.\n\nB.", {{"A.", {{0, 2}}}, {"B.", {{0, 2}}}}},
        {"one line feed is a line break", "A.\nB.", "A.\nB.", {{"A.\nB.", {}}}},
        {"a leading line feed stays", "B.", "\nB.", {{"\nB.", {}}}},
        {"trailing line feeds go", "B.", "B.\n\n", {{"B.", {}}}},
        {"deleted line feeds count nothing", "A.\n\nB.", "A. B.", {{"A. B.", {{2, 3}}}}},
        {"line feeds carry across changes", "A. B.", "A.\n\nB.", {{"A.", {}}, {"B.", {}}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(paragraphs(changes(c.selected, c.version)), c.paragraphs) << c.name;
    }
}

// Above the limit the differing middle is not aligned word by word but given as one deletion and
// one insertion.
TEST(TextChanges, PastTheTableLimitOnlyTheCommonStartAndEndStayUnmarked)
{
    // 1,000 tokens each way: (1,001)² cells is over the limit.
    std::string old_text = "Start ";
    std::string new_text = "Start ";
    for (int i = 0; i < 498; ++i) {
        old_text += "a ";
        new_text += "b ";
    }
    old_text += "end.";
    new_text += "end.";
    // `Start` and its space, 498 times a letter and a space, then `end` and the full stop: 2 + 996
    // + 2. The test depends on this size, so it is checked first.
    ASSERT_EQ(tokens(old_text).size(), 1000u);
    auto const found = changes(old_text, new_text);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], (Change{"Start ", Same}));
    EXPECT_EQ(found[1].kind, Deleted);
    EXPECT_EQ(found[2].kind, Inserted);
    // Takes off the 6 characters of `Start ` and the 5 of ` end.`. The space after the last `b`
    // belongs to the common end, not to the insertion.
    EXPECT_EQ(found[2].text, new_text.substr(6, new_text.size() - 6 - 5));
    EXPECT_EQ(found[3], (Change{" end.", Same}));
    // Below the limit the spaces of the middle align too.
    EXPECT_GT(changes("Start a a a end.", "Start b b b end.").size(), 4u);
}

}  // namespace
}  // namespace assist::text_changes
