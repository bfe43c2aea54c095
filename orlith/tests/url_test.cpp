#include "orlith/url/url.h"

#include <gtest/gtest.h>

namespace {

using orlith::url::parse;

struct Normalised {
    char const* input;
    char const* text;
};

TEST(Url, NormalisesAsTheUrlStandardDoes)
{
    Normalised const cases[] = {
        {"HTTPS://API.Example.COM:443/api/v1", "https://api.example.com/api/v1"},
        {"http://127.0.0.1:8080/api/v1", "http://127.0.0.1:8080/api/v1"},
        {"http://example.com", "http://example.com/"},
        {"  https://example.com/a b?c d#e f\n", "https://example.com/a%20b?c%20d#e%20f"},
        {"https://ex\tample.com/", "https://example.com/"},
        {"https://example.com/a/./b/../c/%2e%2E/d", "https://example.com/a/d"},
        {"https://example.com\\a\\b", "https://example.com/a/b"},
        {"https://user:pa ss@example.com/", "https://user:pa%20ss@example.com/"},
        {"https://a@b@example.com/", "https://a%40b@example.com/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://2130706433/", "http://127.0.0.1/"},
        {"http://[0:0:0:0:0:0:0:1]:80/", "http://[::1]/"},
        {"http://[1:0:0:2::3:0]/", "http://[1::2:0:0:3:0]/"},
        {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
        {"https://BÜcher.example/", "https://xn--bcher-kva.example/"},
        {"https://ex%41mple.com/", "https://example.com/"},
        {"https://example.com/?q='x'", "https://example.com/?q=%27x%27"},
        {"orlith://Auth/Callback?ticket=a'b", "orlith://Auth/Callback?ticket=a'b"},
        {"ORLITH://auth/callback?ticket=abc#", "orlith://auth/callback?ticket=abc#"},
        {"orlith:/auth/callback", "orlith:/auth/callback"},
        {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
        {"file:///tmp/a/../b", "file:///tmp/b"},
        {"file://localhost/C|/x", "file:///C:/x"},
        {"ws://example.com:80/collab/v1", "ws://example.com/collab/v1"},
    };
    for (auto const& c : cases) {
        auto const url = parse(c.input);
        ASSERT_TRUE(url) << c.input << ": " << url.error().chain_text();
        EXPECT_EQ(url->text(), c.text) << c.input;
    }
}

TEST(Url, RefusesWhatIsNoAbsoluteUrl)
{
    struct Refused {
        char const* input;
        char const* error;
    };
    Refused const cases[] = {
        {"", "relative URL without a base"},
        {"--flag", "relative URL without a base"},
        {"/auth/callback", "relative URL without a base"},
        {"1orlith://auth", "relative URL without a base"},
        {"https://", "empty host"},
        {"https://user@/x", "empty host"},
        {"https://example.com:65536/", "invalid port number"},
        {"https://example.com:8a/", "invalid port number"},
        {"https://exa mple.com/", "invalid domain character"},
        {"https://exa%25mple.com/", "invalid domain character"},
        {"orlith://au<th/callback", "invalid domain character"},
        {"http://1.2.3.256/", "invalid IPv4 address"},
        {"http://1.2.3.4.5/", "invalid IPv4 address"},
        {"http://[::1/", "invalid IPv6 address"},
        {"http://[1:2:3:4:5:6:7:8:9]/", "invalid IPv6 address"},
        {"http://[::1.2.3]/", "invalid IPv6 address"},
    };
    for (auto const& c : cases) {
        auto const url = parse(c.input);
        ASSERT_FALSE(url) << c.input << " gave " << url->text();
        EXPECT_EQ(url.error().chain_text(), c.error) << c.input;
    }
    EXPECT_FALSE(parse("https://xn--a.example/")) << "an invalid punycode label";
}

TEST(Url, KeepsTheComponentsTheLinkReaderChecks)
{
    auto const url = parse("orlith://user:secret@auth:7/callback?ticket=x#frag").value();
    EXPECT_EQ(url.scheme, "orlith");
    EXPECT_EQ(url.username, "user");
    EXPECT_EQ(url.password, "secret");
    EXPECT_EQ(url.host, "auth");
    EXPECT_EQ(url.port, 7);
    EXPECT_EQ(url.path_text(), "/callback");
    EXPECT_EQ(url.query, "ticket=x");
    EXPECT_EQ(url.fragment, "frag");

    auto const bare = parse("orlith:/auth/callback").value();
    EXPECT_EQ(bare.host, std::nullopt);
    EXPECT_FALSE(parse("orlith://auth/callback#").value().fragment->size());
}

TEST(Url, ResolvesAnAbsolutePathAgainstABase)
{
    auto const base = parse("http://127.0.0.1:8080/api/v1?x=1#y").value();
    EXPECT_EQ(parse("/realtime/v1", &base)->text(), "http://127.0.0.1:8080/realtime/v1");
    EXPECT_EQ(parse("../v2", &base)->text(), "http://127.0.0.1:8080/v2");
    EXPECT_EQ(parse("?z", &base)->text(), "http://127.0.0.1:8080/api/v1?z");
    EXPECT_EQ(parse("//other.example/p", &base)->text(), "http://other.example/p");
    auto const opaque = parse("mailto:x").value();
    EXPECT_FALSE(parse("/a", &opaque));
}

TEST(Url, ReadsFormEncodedPairs)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(orlith::url::form_pairs("a=1&&b=x+y%20z&c&d==e&%74icket=%E2%9C%93"),
              (Pairs{{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", "=e"}, {"ticket", "\u2713"}}));
    EXPECT_EQ(orlith::url::form_pairs(""), Pairs{});
    EXPECT_EQ(orlith::url::form_pairs("bad=%FF%2"), (Pairs{{"bad", "\uFFFD%2"}}));
}

}  // namespace
