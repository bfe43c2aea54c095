// Offsets and units of a node's text as AT-SPI clients read them.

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

TEST(TextWindow, UnitsOfALongTextAreThoseOfTheWholeText)
{
    // Every unit at, before and after every offset, read from the paragraphs around the offset,
    // is the unit the whole text gives: hard breaks inside paragraphs, empty paragraphs, sentences
    // and words next to the line feeds included.
    std::string const whole = "The harbour slept. Gulls\nturned.\n\nCafé — noir.\nIt rained. We stayed in.\nEnd";
    NodeText const reference(whole);
    vorn::A11yText const text = vorn::A11yText::of_paragraphs(
        {util::SharedString("The harbour slept. Gulls\nturned."), util::SharedString(""), util::SharedString("Café — noir."),
         util::SharedString("It rained. We stayed in."), util::SharedString("End")});
    ASSERT_EQ(text.slice(0, text.char_count()), whole);
    TextUnit const units[] = {TextUnit::Char,          TextUnit::WordStart, TextUnit::WordEnd, TextUnit::SentenceStart,
                              TextUnit::SentenceEnd,   TextUnit::LineStart, TextUnit::LineEnd};
    for (TextUnit unit : units) {
        for (std::size_t offset = 0; offset <= reference.char_count(); ++offset) {
            TextWindow const window = window_around(text, offset);
            std::size_t const local = offset - window.start;
            EXPECT_EQ(window.in_text(window.text.unit_at(local, unit)), reference.unit_at(offset, unit))
                << "at " << offset << " unit " << int(unit);
            EXPECT_EQ(window.in_text(window.text.unit_before(local, unit)), reference.unit_before(offset, unit))
                << "before " << offset << " unit " << int(unit);
            EXPECT_EQ(window.in_text(window.text.unit_after(local, unit)), reference.unit_after(offset, unit))
                << "after " << offset << " unit " << int(unit);
        }
    }
}

}  // namespace
}  // namespace vorn_linux::atspi
