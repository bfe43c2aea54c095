// Reading a pass's lapse from its token, and refusing tokens that are no pass.

#include <gtest/gtest.h>

#include "access/pass.h"
#include "util/base64.h"

namespace access_proxy::pass {
namespace {

// Builds tokens from readable claims and checks which ones Pass::create takes, which message it
// gives for the others, and when a pass still lets through. piece encodes one part as base64url
// without padding, and token joins a header, the claims and a signature with dots. Only the claims
// are parsed, but the signature's bytes still matter because the whole token becomes a cookie.
std::string piece(std::string_view text)
{
    return util::base64::encode(text, util::base64::Form::UrlSafeNoPadding);
}

std::string token(std::string_view claims, std::string_view signature = "c2ln")
{
    return piece(R"({"alg":"RS256"})") + "." + piece(claims) + "." + std::string(signature);
}

TEST(Pass, ReadsTheLapseInstantFromTheClaims)
{
    auto const pass = Pass::create(token(R"({"exp":1797465750,"aud":["x"],"sub":"s"})"));
    ASSERT_TRUE(pass) << pass.error().message();
    EXPECT_EQ(pass->expires_at().time_since_epoch().count(), 1797465750);
    EXPECT_EQ(*pass->cookie(), "CF_Authorization=" + pass->token());

    // Claims may also come as an array holding the single field by position. Two elements, as in
    // the refusal table, are too many.
    auto const one_element = Pass::create(token("[1797465750]"));
    ASSERT_TRUE(one_element);
    EXPECT_EQ(one_element->expires_at().time_since_epoch().count(), 1797465750);
    // The signature is Access's to check; only the claims are read.
    EXPECT_TRUE(Pass::create(piece("{}") + "." + piece(R"({"exp":0})")));
    // This is the earliest lapse accepted; one second less is refused below. The token also has
    // four parts, which shows that text after the second dot is not split or counted.
    EXPECT_TRUE(Pass::create("garbage." + piece(R"({"exp":-377705116800})") + ".x.y"));
}

TEST(Pass, RefusesTokensThatAreNoPass)
{
    struct Case {
        std::string token;
        std::string_view text;
    };
    // The rows follow the order of the checks: finding the claims, decoding, reading exp, its
    // range, then the cookie characters. Padding, a "+" and a length of 13, which no base64 text
    // can have, all fail decoding. 9223372036854775808 is one more than a signed 64-bit integer
    // holds, so it fails as unreadable, while 253402300800 is read and then refused for its range.
    Case const cases[] = {
        {"no-dots-at-all", "the token has no claims"},
        {"a." + piece(R"({"exp":1})") + "=.c", "the token's claims are not base64url"},
        {"a.eyJleHAiOjF9=.c", "the token's claims are not base64url"},
        {"a.eyJ+ZXhwIjoxfQ.c", "the token's claims are not base64url"},
        {"a.eyJleHAiOjF9Z.c", "the token's claims are not base64url"},
        {token(R"({"aud":"x"})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":1.5})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":"1"})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":null})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":1,"exp":2})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":9223372036854775808})"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":1} x)"), "the token's claims do not say when it lapses"},
        {token("[1,2]"), "the token's claims do not say when it lapses"},
        {token(R"({"exp":253402300800})"), "the token lapses at no time Orlith knows"},
        {token(R"({"exp":-377705116801})"), "the token lapses at no time Orlith knows"},
        {token(R"({"exp":1})", "sig\nnature"), "the token cannot be sent as a cookie"},
        {token(R"({"exp":1})", "sig\x7f"), "the token cannot be sent as a cookie"},
    };
    for (auto const& c : cases) {
        auto const pass = Pass::create(c.token);
        ASSERT_FALSE(pass) << c.token;
        EXPECT_EQ(pass.error().message(), c.text) << c.token;
    }
    // Tabs and bytes from 0x80 up may stay in the cookie; the newline and the DEL byte above may
    // not.
    EXPECT_TRUE(Pass::create(token(R"({"exp":1})", "sig\tn\x80ture")));
}

TEST(Pass, LetsThroughOnlyBeforeItsLapseSecond)
{
    auto const pass = Pass::create(token(R"({"exp":1797465750})")).value();
    auto const lapse = std::chrono::system_clock::time_point(std::chrono::seconds(1797465750));
    // The lapse second itself is already too late, while one nanosecond earlier still counts.
    EXPECT_FALSE(pass.lets_through(lapse));
    EXPECT_TRUE(pass.lets_through(lapse - std::chrono::seconds(1)));
    EXPECT_TRUE(pass.lets_through(lapse - std::chrono::nanoseconds(1)));
}

}  // namespace
}  // namespace access_proxy::pass
