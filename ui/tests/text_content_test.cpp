// The text inputs' shared editing state.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/text_editing/content.h"

namespace {

using ui::text_editing::content::Content;
using ui::text_editing::content::Range;
using ui::text_editing::content::is_word;
using ui::text_editing::content::line_at;

// Fills an empty Content through replace, so the line-break rule of its kind and the repair of
// malformed bytes apply to the text, and the caret ends up after it. A test that needs raw text,
// such as one holding CR LF in a single-line input, has to assign the text field directly.
Content with(std::string_view text, bool multi_line = false, std::optional<bool> secret = std::nullopt)
{
    Content c(multi_line, secret);
    c.replace(0, 0, text);
    return c;
}

constexpr std::string_view e_acute = "\xC3\xA9";
// Four UTF-8 bytes, two UTF-16 units and one scalar value: the three ways of counting all differ,
// which the offset tests below rely on.
constexpr std::string_view grinning = "\xF0\x9F\x98\x80";                         // outside the BMP
// Eight bytes and two scalar values, but a single cluster: a caret step crosses it whole, while a
// limit may cut it in half.
constexpr std::string_view thumbs_medium = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";    // with a skin tone
constexpr std::string_view flag_fr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";          // two regional indicators
constexpr std::string_view combining_acute = "\xCC\x81";

TEST(Content, SelectClampsToTheTextAndToCharacterStarts)
{
    struct Case {
        std::string text;
        std::size_t start, end, anchor, head;
    };
    // In the last case the emoji fills bytes 1 to 4 after the "a": start 3 falls inside it and
    // moves back to 1, and end 9 is past the text and becomes its length, 5.
    for (auto const& c : {
             Case{"hello", 99, 99, 5, 5},
             Case{std::string(e_acute), 1, 1, 0, 0},
             Case{"hello", 4, 1, 4, 1},  // extended leftwards: never reordered
             Case{"a" + std::string(grinning), 3, 9, 1, 5},
         }) {
        Content content = with(c.text);
        // An empty composition at the end marks nothing and leaves the text alone, so select is
        // tried on a content that has already been through compose.
        content.compose(content.text.view().size(), content.text.view().size(), "", std::nullopt);
        content.select(c.start, c.end);
        EXPECT_EQ(content.anchor, c.anchor) << c.text;
        EXPECT_EQ(content.head, c.head) << c.text;
        // The anchor and head keep the direction of the selection, while selection() gives it in
        // ascending order: anchor 4 and head 1 read as 1..4.
        EXPECT_EQ(content.selection(), (Range{std::min(c.anchor, c.head), std::max(c.anchor, c.head)}));
    }
}

TEST(Content, ReplaceAppliesTheLineBreakRuleOfItsKind)
{
    struct Case {
        bool multi_line;
        std::string_view insert;
        std::string_view text;
        std::size_t caret;
    };
    // CR LF counts as one break and a lone CR as another, so "a\r\r\nb" gives two line feeds and a
    // caret at 4. In the last case U+2028 takes three bytes, hence the caret at 1 + 1 + 3 + 1 + 1
    // = 7.
    for (auto const& c : {
             Case{false, "a\r\nb\nc", "abc", 3},
             Case{true, "a\r\nb\nc", "a\nb\nc", 5},
             Case{true, "a\rb", "a\nb", 3},
             Case{true, "a\r\r\nb", "a\n\nb", 4},
             Case{false, "a\tb\u2028c", "a\tb\u2028c", 7},  // only CR and LF are touched
         }) {
        Content content(c.multi_line, std::nullopt);
        content.replace(0, 0, c.insert);
        EXPECT_EQ(content.text.view(), c.text);
        // With no secret in play the display text has to follow the text on each replace.
        EXPECT_EQ(content.display_text.view(), c.text);
        EXPECT_EQ(content.anchor, c.caret);
        EXPECT_EQ(content.head, c.caret);
    }
}

TEST(Content, ReplaceAndSelectClearTheMarkedRange)
{
    Content content = with("ab");
    content.compose(1, 1, "x", std::nullopt);
    // Stops the test here if nothing was marked, since the checks for a cleared mark would then
    // pass without proving anything.
    ASSERT_TRUE(content.marked_range);
    content.replace(0, 0, "y");
    EXPECT_FALSE(content.marked_range);
    // The replace above has already dropped the mark, so a second one is needed to show that
    // select drops it as well.
    content.compose(1, 1, "x", std::nullopt);
    content.select(0, 0);
    EXPECT_FALSE(content.marked_range);
}

// An owner's range that breaks the rule is clamped as select clamps, never sliced inside a
// character: the text stays well-formed.
TEST(Content, ReplaceAndComposeClampAnInvalidRange)
{
    struct Case {
        std::size_t start, end;
        std::string_view expected;
    };
    std::string const text = "a" + std::string(e_acute) + "b";  // a é b: bytes 0, 1-2, 3
    // Each end is first brought to a valid offset and the two are then put in order. For 2..99 the
    // start moves back to 1 and the end to 4, so the X takes the place of both é and b.
    for (auto const& c : {
             Case{2, 2, "a" "X" "\xC3\xA9" "b"},  // inside é: moved back to its start
             Case{3, 1, "a" "X" "b"},             // reversed: ordered
             Case{2, 99, "a" "X"},                // past the end: clamped
         }) {
        Content content = with(text);
        content.replace(c.start, c.end, "X");
        EXPECT_EQ(content.text.view(), c.expected) << c.start << ".." << c.end;
        // Starts again from the same text, because the replace has already changed the first
        // content; compose must clamp to the same result.
        Content composed = with(text);
        composed.compose(c.start, c.end, "X", std::nullopt);
        EXPECT_EQ(composed.text.view(), c.expected);
    }
}

TEST(Content, MalformedInsertIsRepaired)
{
    Content content = with("ab");
    content.replace(1, 1, "\xC3\x28\xFF");
    // C3 announces a two-byte character but 28 is a plain "(", so C3 alone becomes U+FFFD (EF BF
    // BD) and the bracket survives; FF can never occur in UTF-8 and becomes a second one. The "b"
    // stands in a literal of its own because it is a hex digit and would be read as part of the
    // escape before it.
    EXPECT_EQ(content.text.view(), "a\xEF\xBF\xBD(\xEF\xBF\xBD" "b");
}

TEST(Content, FittingCountsScalarValuesBeforeNormalising)
{
    struct Case {
        std::string text;
        std::size_t start, end;
        std::string insert;
        // No value means no limit: the insert comes back whole.
        std::optional<std::size_t> limit;
        std::string expected;
    };
    // The room is the limit less the characters that stay. Replacing 0..2 of "abcd" under a limit
    // of 3 keeps two and lets one in; with nothing replaced, four already exceed three and the
    // room is zero, not a negative number. "abcdef" under 10 has room for four, and CR and LF use
    // up two of them even though normalising would later merge or drop them.
    for (auto const& c : {
             Case{"abc", 3, 3, "defgh", 5, "de"},
             Case{"abc", 0, 3, "defgh", 5, "defgh"},  // the replaced characters free their room
             Case{"abc", 3, 3, "defgh", std::nullopt, "defgh"},
             Case{"abcd", 4, 4, "x", 3, ""},     // already over the limit
             Case{"abcd", 0, 2, "xy", 3, "x"},   // replacing two lets one through
             Case{"abcdef", 6, 6, "ab\r\ncd", 10, "ab\r\n"},
             Case{"", 0, 0, std::string(e_acute) + "x", 1, std::string(e_acute)},
             Case{"", 0, 0, "e" + std::string(combining_acute), 1, "e"},  // may split a cluster
             Case{"", 0, 0, std::string(thumbs_medium), 1, "\xF0\x9F\x91\x8D"},
             Case{"", 0, 0, std::string(flag_fr) + "x", 2, std::string(flag_fr)},
             Case{"abc", 2, 1, "xy", 4, "x"},    // an invalid range frees nothing
             Case{"abc", 0, 9, "xy", 4, "x"},
         }) {
        Content content = with(c.text);
        // Unlike replace, fitting does not clamp a bad range. With 0..9 on "abc" all three
        // characters still count, so a limit of 4 admits one.
        EXPECT_EQ(content.fitting(c.start, c.end, c.insert, c.limit), c.expected) << c.text << " + " << c.insert;
    }
}

TEST(Content, HiddenSecretShowsThreeByteBullets)
{
    Content content(false, true);
    content.replace(0, 0, "p" + std::string(e_acute) + "ssw" + std::string(e_acute) + "rd");  // 8 letters, 10 bytes
    // One bullet for each letter, not for each byte: 8 times 3 is 24, where counting the 10 bytes
    // would give 30.
    EXPECT_EQ(content.display_text.view().size(), 24u);
    EXPECT_EQ(content.display_text.view().substr(0, 3), "\u2022");
    content.secret = false;
    // The display text is stored apart from the secret flag, so it is computed again with masked()
    // after the flag changes.
    content.display_text = content.masked();
    EXPECT_EQ(content.display_text.view(), content.text.view());
}

TEST(Content, ComposeMarksTheInsertAndPlacesTheSelectionInsideIt)
{
    struct Case {
        std::string_view insert;
        // Counted in UTF-16 units from the start of the insert, whereas the marked range, anchor
        // and head are byte offsets in the text.
        std::optional<Range> selected;
        std::optional<Range> marked;
        std::size_t anchor, head;
    };
    // Each kana is one unit and three bytes, so 1..1 puts the caret at byte 3. Without a selection
    // the caret goes after the insert; a selection wholly past the insert covers all of it; an
    // empty insert leaves no mark at all.
    for (auto const& c : {
             Case{"かな", Range{1, 1}, Range{0, 6}, 3, 3},
             Case{"かな", std::nullopt, Range{0, 6}, 6, 6},
             Case{"かな", Range{5, 7}, Range{0, 6}, 0, 6},  // past the insert
             Case{grinning, Range{1, 2}, Range{0, 4}, 0, 4},  // inside a surrogate pair
             Case{"", std::nullopt, std::nullopt, 0, 0},
         }) {
        Content content(false, std::nullopt);
        content.compose(0, 0, c.insert, c.selected);
        EXPECT_EQ(content.marked_range, c.marked) << c.insert;
        EXPECT_EQ(content.anchor, c.anchor) << c.insert;
        EXPECT_EQ(content.head, c.head) << c.insert;
    }
}

TEST(Content, Utf16ConversionsRoundAroundSurrogatePairs)
{
    Content emoji = with(grinning);
    EXPECT_EQ(emoji.utf16_range(0, 4), (Range{0, 2}));
    // A byte offset inside a character counts that whole character, so byte 2 already gives unit 2
    // and the range is empty.
    EXPECT_EQ(emoji.utf16_range(2, 4), (Range{2, 2}));  // inside the emoji: the whole text
    // The other direction rounds down: unit 1 lies between the two halves of the pair and goes
    // back to byte 0.
    EXPECT_EQ(emoji.range_from_utf16(1, 1), (Range{0, 0}));
    EXPECT_EQ(emoji.range_from_utf16(2, 9), (Range{4, 4}));
    // Reversed units are put in order, and an end past the text, as in the line above, stops at
    // its length.
    EXPECT_EQ(emoji.range_from_utf16(2, 0), (Range{0, 4}));
    Content e = with(e_acute);
    EXPECT_EQ(e.utf16_range(1, 1), (Range{1, 1}));
    EXPECT_EQ(e.utf16_range(0, 99), (Range{0, 1}));
}

TEST(Content, CharacterStepsCoverWholeClusters)
{
    struct Case {
        std::string text;
        std::size_t from, next, previous;
    };
    std::string const accented = "e" + std::string(combining_acute) + "x";
    // In the accented text the "e" and its two-byte mark fill bytes 0 to 2 and "x" starts at 3, so
    // going back from 3 lands on 0, never between the letter and its mark. At either end a step
    // stays where it is.
    for (auto const& c : {
             Case{accented, 0, 3, 0},
             Case{accented, 3, 4, 0},
             Case{accented, 1, 3, 0},  // from between a letter and its mark: the mark alone forward
             Case{std::string(flag_fr), 0, 8, 0},
             Case{std::string(flag_fr), 8, 8, 0},
             Case{"a\r\nb", 1, 3, 0},  // an owner's text may hold CR LF: one step
             Case{"a\r\nb", 3, 4, 1},
             Case{std::string(thumbs_medium), 8, 8, 0},
             Case{"abc", 99, 3, 0},  // not valid: the ends
         }) {
        Content content;
        // Set directly, since replace on a single-line content would drop the CR LF that two of
        // the cases need.
        content.text = util::SharedString(c.text);
        EXPECT_EQ(content.next_character(c.from), c.next) << c.text << " from " << c.from;
        EXPECT_EQ(content.previous_character(c.from), c.previous) << c.text << " from " << c.from;
    }
}

TEST(Content, WordStepsSkipWhiteSpaceAndPunctuation)
{
    struct Case {
        std::string_view text;
        std::size_t from, next, previous;
    };
    // Forward goes to the end of the next word and backward to the start of the previous one, so
    // from 5 in "hello, world" the comma and blank are passed and the step ends at 12.
    // Apostrophes, decimal points and underscores inside a word do not split it, and with no word
    // ahead the step runs to the end of the text.
    for (auto const& c : {
             Case{"hello world", 0, 5, 0},
             Case{"hello world", 5, 11, 0},
             Case{"hello world", 11, 11, 6},
             Case{"hello world", 6, 11, 0},
             Case{"hello world", 3, 5, 0},
             Case{"hello, world", 5, 12, 0},
             Case{"...", 0, 3, 0},
             Case{"...", 3, 3, 0},
             Case{"can't stop", 0, 5, 0},
             Case{"pi 3.14 x", 3, 7, 0},
             Case{"a snake_case b", 2, 12, 0},
             Case{"a snake_case b", 14, 14, 13},
             Case{"a snake_case b", 12, 14, 2},
         }) {
        Content content = with(c.text);
        EXPECT_EQ(content.next_word(c.from), c.next) << c.text << " from " << c.from;
        EXPECT_EQ(content.previous_word(c.from), c.previous) << c.text << " from " << c.from;
    }
    // In a hidden secret both steps run to the ends of the text, so the caret gives away no word
    // boundary.
    Content hidden = with("hello world", false, true);
    EXPECT_EQ(hidden.next_word(2), 11u);
    EXPECT_EQ(hidden.previous_word(8), 0u);
    // A secret that is being shown steps by words again.
    Content shown = with("hello world", false, false);
    EXPECT_EQ(shown.next_word(2), 5u);
}

TEST(Content, IsWordAndLineAt)
{
    EXPECT_TRUE(is_word("can't"));
    EXPECT_TRUE(is_word("\xE3\x81\x8B"));   // a kana: Alphabetic
    EXPECT_TRUE(is_word("\xC2\xBD"));       // ½: No
    // An underscore alone is no word, though it joins the two halves of snake_case above.
    EXPECT_FALSE(is_word("_"));
    EXPECT_FALSE(is_word(", "));
    std::string_view const text = "ab\ncd\nef";
    EXPECT_EQ(line_at(text, 4), (Range{3, 5}));
    EXPECT_EQ(line_at(text, 3), (Range{3, 5}));
    // The line feed at 2 belongs to the line it ends, and the range leaves it out; offset 3 is
    // already the next line.
    EXPECT_EQ(line_at(text, 2), (Range{0, 2}));
    EXPECT_EQ(line_at(text, 8), (Range{6, 8}));
    EXPECT_EQ(line_at("abc", 1), (Range{0, 3}));
    // An offset past the end gives the whole text, line feed included, and not the last line.
    EXPECT_EQ(line_at("ab\ncd", 99), (Range{0, 5}));
}

}  // namespace
