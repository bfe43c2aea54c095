// Percent escapes, read leniently and strictly, and written back.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "util/ascii.h"
#include "util/percent.h"

namespace {

// The URL rule keeps a stray "%" as it stands; the strict one, for file addresses, refuses it.
TEST(PercentEscapes, DecodeLeniently_OrStrictlyWhereAGuessWouldNameAnotherFile)
{
    struct Case {
        char const* text;
        std::string lenient;
        std::optional<std::string> strict;
    };
    Case const cases[] = {
        {"", "", ""},
        {"plain", "plain", "plain"},
        {"a%20b", "a b", "a b"},
        {"%2f%2F", "//", "//"},
        {"%41", "A", "A"},
        {"100%", "100%", std::nullopt},
        {"cut%4", "cut%4", std::nullopt},
        {"%zz", "%zz", std::nullopt},
        {"%%41", "%A", std::nullopt},
        {"nul%00", std::string("nul\0", 4), std::string("nul\0", 4)},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::percent::decoded(c.text), c.lenient) << c.text;
        EXPECT_EQ(util::percent::strictly_decoded(c.text), c.strict) << c.text;
    }
}

TEST(PercentEscapes, EveryByteEscapesInUpperCaseAndDecodesBack)
{
    std::string escaped;
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        util::percent::append_escaped(escaped, static_cast<unsigned char>(byte));
        bytes += static_cast<char>(byte);
    }
    EXPECT_EQ(escaped.substr(0, 9), "%00%01%02");
    EXPECT_EQ(escaped.substr(escaped.size() - 6), "%FE%FF");
    EXPECT_EQ(util::percent::strictly_decoded(escaped), bytes);
    for (char c : std::string("gG/:@` ")) {
        EXPECT_EQ(util::ascii::hex_digit(c), -1) << c;
    }
}

}  // namespace
