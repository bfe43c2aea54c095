// Offsets, units and changes of a node's text as AT-SPI clients read them.

#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_text.h"

namespace vorn_linux::atspi {
namespace {

struct UnitCase {
    char const* text;
    std::size_t offset;
    TextUnit unit;
    char const* expected;
    CharRange range;
};

TEST(NodeText, TheUnitAtAnOffsetRunsBetweenItsBoundaries)
{
    // Offsets count characters: "é" and "—" are one each, though several bytes.
    UnitCase const cases[] = {
        {"Rain on the roof", 1, TextUnit::WordStart, "Rain ", {0, 5}},
        {"Rain on the roof", 4, TextUnit::WordStart, "Rain ", {0, 5}},
        {"Rain on the roof", 13, TextUnit::WordStart, "roof", {12, 16}},
        {"Rain on the roof", 6, TextUnit::WordEnd, " on", {4, 7}},
        {"café — noir", 2, TextUnit::WordStart, "café — ", {0, 7}},
        {"café — noir", 9, TextUnit::WordStart, "noir", {7, 11}},
        {"café — noir", 3, TextUnit::Char, "é", {3, 4}},
        {"one\ntwo\nthree", 5, TextUnit::LineStart, "two\n", {4, 8}},
        {"one\ntwo\nthree", 5, TextUnit::LineEnd, "\ntwo", {3, 7}},
        {"one\ntwo\nthree", 10, TextUnit::LineStart, "three", {8, 13}},
        {"It rained. We stayed in.", 14, TextUnit::SentenceStart, "We stayed in.", {11, 24}},
        {"It rained. We stayed in.", 3, TextUnit::SentenceStart, "It rained. ", {0, 11}},
        // A word never runs across a line break.
        {"Rain\non", 2, TextUnit::WordStart, "Rain\n", {0, 5}},
        {"abc", 3, TextUnit::WordStart, "", {3, 3}},
        {"", 0, TextUnit::LineStart, "", {0, 0}},
    };
    for (UnitCase const& c : cases) {
        NodeText const text(c.text);
        CharRange const range = text.unit_at(c.offset, c.unit);
        EXPECT_EQ(range, c.range) << c.text << " at " << c.offset << " unit " << int(c.unit);
        EXPECT_EQ(text.slice(range), c.expected) << c.text << " at " << c.offset;
    }
}

TEST(NodeText, UnitsBeforeAndAfterAnOffset)
{
    NodeText const text("Rain on the roof");
    EXPECT_EQ(text.unit_before(6, TextUnit::WordStart), (CharRange{0, 5}));
    EXPECT_EQ(text.unit_after(6, TextUnit::WordStart), (CharRange{8, 12}));
    EXPECT_EQ(text.unit_before(2, TextUnit::WordStart), (CharRange{0, 0}));
    EXPECT_EQ(text.unit_after(14, TextUnit::WordStart), (CharRange{16, 16}));
    EXPECT_EQ(text.unit_after(0, TextUnit::Char), (CharRange{1, 2}));
}

TEST(NodeText, MalformedBytesAreRepairedBeforeAnythingIsCounted)
{
    // A lone continuation byte and a cut-off three-byte character each read as one U+FFFD.
    NodeText const text(std::string("ab\x80" "cd\xE2\x80", 7));
    EXPECT_EQ(text.utf8(), "ab\xEF\xBF\xBD" "cd\xEF\xBF\xBD");
    EXPECT_EQ(text.char_count(), 6u);
    EXPECT_EQ(text.slice({2, 4}), "\xEF\xBF\xBD" "c");
    EXPECT_EQ(text.char_at(5), U'\uFFFD');
    EXPECT_EQ(text.char_at(6), std::nullopt);
}

TEST(TextChange, OnlyTheChangedRunIsReported)
{
    struct Case {
        char const* before;
        char const* after;
        std::size_t start;
        char const* deleted;
        char const* inserted;
    };
    Case const cases[] = {
        {"Rain", "Rain on", 4, "", " on"},
        {"Rain on", "Rain", 4, " on", ""},
        {"the cat sat", "the dog sat", 4, "cat", "dog"},
        {"", "é", 0, "", "é"},
        // The common run ends on a character boundary: "é" and "è" share their first byte.
        {"café", "cafè", 3, "é", "è"},
        {"aaaa", "aaaaa", 4, "", "a"},
    };
    for (Case const& c : cases) {
        auto const change = text_change(NodeText(c.before), NodeText(c.after));
        ASSERT_TRUE(change) << c.before << " -> " << c.after;
        EXPECT_EQ(change->start, c.start) << c.before << " -> " << c.after;
        EXPECT_EQ(change->deleted, c.deleted) << c.before << " -> " << c.after;
        EXPECT_EQ(change->inserted, c.inserted) << c.before << " -> " << c.after;
    }
    EXPECT_FALSE(text_change(NodeText("same"), NodeText("same")));
}

TEST(TextChange, ALongTextSendsOnlyTheTypedCharacter)
{
    std::string long_text(200'000, 'x');
    std::string typed = long_text;
    typed.insert(100'000, "y");
    auto const change = text_change(NodeText(long_text), NodeText(typed));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->start, 100'000u);
    EXPECT_EQ(change->inserted, "y");
    EXPECT_TRUE(change->deleted.empty());
}

}  // namespace
}  // namespace vorn_linux::atspi
