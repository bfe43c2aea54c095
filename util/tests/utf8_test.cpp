// UTF-8 validity, repair, decoding and encoding.

#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(Utf8, ValidityFollowsTheShortestFormRules)
{
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    Case const cases[] = {
        {""sv, true},
        {"plain ascii text longer than a word"sv, true},
        {"caf\xC3\xA9"sv, true},
        {"\xE2\x82\xAC"sv, true},          // U+20AC
        {"\xF0\x9F\x98\x80"sv, true},      // U+1F600
        {"\xF4\x8F\xBF\xBF"sv, true},      // U+10FFFF
        {"\xC0\xAF"sv, false},             // overlong slash
        {"\xE0\x80\xAF"sv, false},         // overlong
        {"\xED\xA0\x80"sv, false},         // surrogate
        {"\xF4\x90\x80\x80"sv, false},     // past U+10FFFF
        {"\xF5\x80\x80\x80"sv, false},
        {"\x80"sv, false},                 // stray continuation
        {"abcdefgh\xE2\x82"sv, false},     // cut short after an ASCII word
        {"\xFF"sv, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::utf8::is_valid(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Utf8, LossyReplacesEachMaximalMalformedSubsequenceOnce)
{
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    Case const cases[] = {
        {"caf\xC3\xA9"sv, "caf\xC3\xA9"sv},
        {"a\xFF"sv, "a\uFFFD"sv},
        {"a\xE2\x82z"sv, "a\uFFFDz"sv},            // one replacement for a cut-short character
        {"\xC0\x80"sv, "\uFFFD\uFFFD"sv},          // C0 never starts a character
        {"\xED\xA0\x80"sv, "\uFFFD\uFFFD\uFFFD"sv}, // a surrogate fails at its second byte
        {"\xF0\x9F\x98"sv, "\uFFFD"sv},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::utf8::lossy(c.bytes), c.text) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Utf8, DecodeReadsCharactersAndTheLossyWalkAlwaysMovesOn)
{
    auto const euro = util::utf8::decode("\xE2\x82\xAC", 0);
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->c, U'\u20AC');
    EXPECT_EQ(euro->len, 3u);
    EXPECT_FALSE(util::utf8::decode("\xE2\x82", 0));
    auto const stray = util::utf8::decode_lossy("\x80z", 0);
    EXPECT_EQ(stray.c, U'\uFFFD');
    EXPECT_EQ(stray.len, 1u);
}

TEST(Utf8, EncodeRoundTripsEveryLength)
{
    for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
        auto const bytes = util::utf8::encode(c);
        auto const back = util::utf8::decode(bytes, 0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->c, c);
        EXPECT_EQ(back->len, bytes.size());
    }
}

TEST(Utf8, PreviousCharStartStepsOverWholeCharacters)
{
    std::string_view const text = "a\xC3\xA9\xF0\x9F\x98\x80";
    EXPECT_EQ(util::utf8::previous_char_start(text, text.size()), 3u);
    EXPECT_EQ(util::utf8::previous_char_start(text, 3), 1u);
    EXPECT_EQ(util::utf8::previous_char_start(text, 1), 0u);
    // A run of continuation bytes is left at most four bytes back.
    EXPECT_EQ(util::utf8::previous_char_start("\x80\x80\x80\x80\x80\x80", 6), 2u);
}

TEST(Utf8, Utf16LengthCountsAMalformedByteAsItsReplacement)
{
    struct Case {
        std::string_view bytes;
        std::size_t units;
    };
    Case const cases[] = {
        {""sv, 0},
        {"a\xF0\x9F\x98\x80"sv, 3},                        // two units beyond the basic plane
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"sv, 5},
        {"thirty-one bytes of plain ascii\xC3\xA9"sv, 32},    // the word-wise run, then the rest
        {"\xFF"sv, 1},
        {"\xF0"sv, 1},                                       // a lone four-byte lead is one U+FFFD
        {"a\xE2\x82z"sv, 4},                                // each byte of a cut-short character
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::utf8::utf16_length(c.bytes), c.units) << testing::PrintToString(std::string(c.bytes));
        std::size_t walked = 0;
        for (std::size_t i = 0; i < c.bytes.size();) {
            auto const decoded = util::utf8::decode_lossy(c.bytes, i);
            walked += util::utf8::utf16_units(decoded.c);
            i += decoded.len;
        }
        EXPECT_EQ(walked, c.units) << "the length agrees with a character walk";
    }
}

TEST(Utf8, SingleCodePointAndBoundaries)
{
    EXPECT_EQ(util::utf8::single_code_point("\xE2\x82\xAC"), U'\u20AC');
    EXPECT_EQ(util::utf8::single_code_point("a"), U'a');
    EXPECT_FALSE(util::utf8::single_code_point(""));
    EXPECT_FALSE(util::utf8::single_code_point("ab"));
    EXPECT_EQ(util::utf8::single_code_point("\xFF"), U'\uFFFD') << "a malformed byte reads as its replacement";

    std::string_view const text = "a\xC3\xA9";
    EXPECT_TRUE(util::utf8::is_char_boundary(text, 1));
    EXPECT_FALSE(util::utf8::is_char_boundary(text, 2));
    EXPECT_TRUE(util::utf8::is_char_boundary(text, 3)) << "the end counts";
    EXPECT_FALSE(util::utf8::is_char_boundary(text, 4)) << "past the end does not";

    EXPECT_EQ(util::utf8::ascii_prefix("0123456789abcdef\xC3\xA9"), 16u);
    EXPECT_EQ(util::utf8::ascii_prefix("0123456\xC3\xA9"), 0u) << "only whole words";
}

TEST(Utf8, TrimmingTakesUnicodeWhiteSpaceFromBothEndsOnly)
{
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    Case const cases[] = {
        {""sv, ""sv},
        {" \t\n "sv, ""sv},
        {"\u00A0\u3000dark\u2028"sv, "dark"sv},  // no-break, ideographic and line separator spaces
        {" two words "sv, "two words"sv},
        {"\u200Bzero\u200B"sv, "\u200Bzero\u200B"sv},  // a zero-width space is not white space
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::utf8::trim_white_space(c.text), c.trimmed) << testing::PrintToString(std::string(c.text));
    }
}

TEST(Utf8, WordsAreRunsOfCharactersThatAreNotWhiteSpace)
{
    EXPECT_EQ(util::utf8::count_words(""), 0u);
    EXPECT_EQ(util::utf8::count_words(" \t\n"), 0u);
    EXPECT_EQ(util::utf8::count_words("three  words\there"), 3u);
    EXPECT_EQ(util::utf8::count_words("\u00a0no\u2003break\u3000"), 2u);
    EXPECT_EQ(util::utf8::count_words("caf\u00e9 \xff"), 2u);
}

}  // namespace
