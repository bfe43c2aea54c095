// Base64 in each form.

#include "util/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using util::base64::Form;
using namespace std::string_view_literals;

TEST(Base64, EncodesEachFormAndReadsItBack)
{
    struct Case {
        std::string_view bytes;
        Form form;
        std::string_view text;
    };
    // "fo" is 16 bits, so it takes three characters (18 bits, the last two zero) and one "=" to
    // fill the group of four. The bytes FB FF split into 111110, 111111 and 1111 with two zero
    // bits, that is 62, 63 and 60: "+/8" in the standard alphabet, "-_8" in the URL-safe one,
    // which differs only in characters 62 and 63.
    Case const cases[] = {
        {""sv, Form::Standard, ""sv},
        {"f"sv, Form::Standard, "Zg=="sv},
        {"fo"sv, Form::Standard, "Zm8="sv},
        {"foo"sv, Form::Standard, "Zm9v"sv},
        {"fooba"sv, Form::Standard, "Zm9vYmE="sv},
        {"\xFB\xFF"sv, Form::Standard, "+/8="sv},
        {"\xFB\xFF"sv, Form::UrlSafe, "-_8="sv},
        {"\xFB\xFF"sv, Form::UrlSafeNoPadding, "-_8"sv},
        {"{}"sv, Form::UrlSafeNoPadding, "e30"sv},
        {"{}"sv, Form::UrlSafe, "e30="sv},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(util::base64::encode(c.bytes, c.form), c.text) << c.text;
        auto const read = util::base64::decode(c.text, c.form);
        // Stops the test here on a failure, because the next line reads through `read`, which must
        // then hold a value.
        ASSERT_TRUE(read) << c.text << ": " << read.error().message();
        EXPECT_EQ(std::string(read->begin(), read->end()), c.bytes) << c.text;
    }
}

TEST(Base64, RefusesAllButTheOneTextOfEachByteString)
{
    struct Case {
        std::string_view text;
        Form form;
        std::string_view error;
    };
    // The padded forms check the length before the characters: "e30=" with a newline is refused
    // for its five characters, while "Zg=" with one has four and is refused at the "=" at 2, since
    // more than padding follows it. Bits past the data must be zero: "Zg==" ends in g, 32 or
    // 100000, whose low four bits are unused and clear, but h is 100001, so "Zh==" would be a
    // second text for the same byte.
    Case const cases[] = {
        {"Zm9vYmE"sv, Form::Standard, "a length of 7 characters is not a multiple of four"sv},
        {"Zg=\n"sv, Form::Standard, "invalid character at 2"sv},
        {"e30=\n"sv, Form::Standard, "a length of 5 characters is not a multiple of four"sv},
        {"e30"sv, Form::UrlSafe, "a length of 3 characters is not a multiple of four"sv},
        {"Zm9vYmF="sv, Form::Standard, "the last character has bits set past the data"sv},
        {"e31="sv, Form::Standard, "the last character has bits set past the data"sv},
        {"Zh=="sv, Form::Standard, "the last character has bits set past the data"sv},
        {"Zm9v YmE="sv, Form::Standard, "a length of 9 characters is not a multiple of four"sv},
        {"Zm9v!mE="sv, Form::Standard, "invalid character at 4"sv},
        {"Zm9vY==="sv, Form::Standard, "invalid character at 5"sv},
        {"Zm=vYmE="sv, Form::Standard, "invalid character at 2"sv},
        {"-_8="sv, Form::Standard, "invalid character at 0"sv},
        {"+/8="sv, Form::UrlSafe, "invalid character at 0"sv},
        {"e30="sv, Form::UrlSafeNoPadding, "invalid character at 3"sv},
        {"e3\xB0jFg"sv, Form::UrlSafeNoPadding, "invalid character at 2"sv},  // a byte above 0x7F
        {"e30Ze"sv, Form::UrlSafeNoPadding, "invalid character at 4"sv},      // six bits make no byte
        {"e31"sv, Form::UrlSafeNoPadding, "the last character has bits set past the data"sv},
    };
    for (auto const& c : cases) {
        auto const read = util::base64::decode(c.text, c.form);
        // `error()` may be read only when there is no value, so a text wrongly accepted ends the
        // test here.
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error().message(), c.error) << c.text;
    }
}

}  // namespace
