/*
 * Checks how URLs are parsed, normalised, taken apart and rebuilt, and how text is encoded for
 * forms. The URL tests go through one helper that reports a failed parse, while inputs that must
 * be refused go to the parser directly.
 */
#include <gtest/gtest.h>

#include "api/client.h"
#include "api/url.h"

namespace {

api::Url url(std::string_view text)
{
    auto parsed = api::Url::parse(text);
    EXPECT_TRUE(parsed) << text;
    // The fallback lets callers use the result unchecked after a failure is recorded. `value_or`
    // evaluates its argument even on success, so this address must itself parse.
    return parsed.value_or(*api::Url::parse("http://invalid/"));
}

TEST(Url, ParsesAndNormalises)
{
    struct Case {
        std::string_view input;
        std::string_view text;
    };
    // Scheme and host are lower-cased, the default port 443 is dropped while 8080 stays, and an
    // empty path becomes "/". Dot segments are resolved: /a/./b/../c gives /a/c.
    Case const cases[] = {
        {"HTTPS://Example.COM/api/v1", "https://example.com/api/v1"},
        {"https://example.com:443/api", "https://example.com/api"},
        {"http://example.com:8080", "http://example.com:8080/"},
        {"http://127.0.0.1:5/a b?x y#f g", "http://127.0.0.1:5/a%20b?x%20y#f%20g"},
        {"http://example.com/a/./b/../c", "http://example.com/a/c"},
        {"https://bücher.example/", "https://xn--bcher-kva.example/"},
        {"mailto:writer@example.com", "mailto:writer@example.com"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(url(c.input).text(), c.text) << c.input;
    }
    // Port 99999 is above the limit of 65535, and a scheme may not start with a digit.
    for (std::string_view bad : {"", "no scheme", "http://", "http://exa mple.com/", "http://host:99999/", "1http://x/"}) {
        EXPECT_FALSE(api::Url::parse(bad)) << bad;
    }
}

TEST(Url, KnowsItsParts)
{
    auto const u = url("https://user@example.com:8443/api/v1?x=1#top");
    EXPECT_EQ(u.scheme(), "https");
    EXPECT_EQ(u.host(), "example.com");
    EXPECT_EQ(u.port(), 8443);
    EXPECT_EQ(u.path(), "/api/v1");
    EXPECT_EQ(u.query(), "x=1");
    EXPECT_EQ(u.fragment(), "top");
    EXPECT_EQ(u.with_path("/other").text(), "https://user@example.com:8443/other?x=1#top");
    // Removing the query takes its "?" away too and leaves the fragment.
    EXPECT_EQ(u.with_query(std::nullopt).text(), "https://user@example.com:8443/api/v1#top");
    EXPECT_EQ(url("wss://example.com/rt").with_scheme("https")->text(), "https://example.com/rt");
    EXPECT_EQ(url("https://example.com/").port_or_default(), 443);
}

TEST(FormEncoding, WritesPairsAsForms)
{
    struct Case {
        std::string_view text;
        std::string_view encoded;
    };
    // A blank becomes "+" here, not the %20 of a URL. Escapes are per UTF-8 byte, so "é" gives
    // two.
    Case const cases[] = {
        {"a b&c", "a+b%26c"},
        {"op_1.x-y*z", "op_1.x-y*z"},
        {"é=/?", "%C3%A9%3D%2F%3F"},
        {"", ""},
    };
    for (auto const& c : cases) {
        std::string out;
        api::append_form_encoded(out, c.text);
        EXPECT_EQ(out, c.encoded) << c.text;
    }
}

}  // namespace
