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

}  // namespace
