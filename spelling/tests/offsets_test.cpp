// UTF-16 ranges mapped to byte ranges.

#include "spelling/offsets.h"

#include <gtest/gtest.h>

namespace {

using spelling::Range;

struct Case {
    std::string_view text;
    std::vector<Range> utf16;
    std::vector<Range> bytes;
};

TEST(Offsets, Utf16RangesBecomeByteRangesOfTheSameCharacters)
{
    std::vector<Case> const cases = {
        {"teh cat", {{0, 3}}, {{0, 3}}},
        // "é" is one unit and two bytes; "😀" two units and four bytes.
        {"café teh", {{5, 8}}, {{6, 9}}},
        {"😀 teh", {{3, 6}}, {{5, 8}}},
        {"😀😀x", {{4, 5}}, {{8, 9}}},
        // A boundary between the two halves of a surrogate pair maps to the end of the character.
        {"a😀b", {{2, 4}}, {{5, 6}}},
        // Beyond the text: a start without a mapped end forms no range.
        {"abc", {{1, 3}, {2, 9}}, {{1, 3}}},
        {"", {}, {}},
        // Ill-formed UTF-8 counts one unit per replaced sequence.
        {"\xFF" "ab", {{1, 3}}, {{1, 3}}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(spelling::to_byte_ranges(c.text, c.utf16), c.bytes) << c.text;
    }
    EXPECT_EQ(spelling::to_utf16("a😀\xFF"), (std::u16string{u'a', 0xD83D, 0xDE00, 0xFFFD}));
}

}  // namespace
