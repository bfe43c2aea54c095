// URL parsing, components and resolution.

#include "util/url.h"

#include <gtest/gtest.h>

namespace {

using util::url::Url;

TEST(Url, NormalisesAsTheUrlStandardDoes)
{
    struct Case {
        char const* input;
        char const* text;
    };
    Case const cases[] = {
        {"HTTPS://API.Example.COM:443/api/v1", "https://api.example.com/api/v1"},
        {"http://127.0.0.1:8080/api/v1", "http://127.0.0.1:8080/api/v1"},
        {"http://example.com", "http://example.com/"},
        {"http://example.com:8080", "http://example.com:8080/"},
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
        {"https://bücher.example/", "https://xn--bcher-kva.example/"},
        {"https://ex%41mple.com/", "https://example.com/"},
        {"https://example.com/?q='x'", "https://example.com/?q=%27x%27"},
        {"orlith://Auth/Callback?ticket=a'b", "orlith://Auth/Callback?ticket=a'b"},
        {"ORLITH://auth/callback?ticket=abc#", "orlith://auth/callback?ticket=abc#"},
        {"orlith:/auth/callback", "orlith:/auth/callback"},
        {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"},
        {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
        {"file:///tmp/a/../b", "file:///tmp/b"},
        {"file://localhost/C|/x", "file:///C:/x"},
        {"ws://example.com:80/collab/v1", "ws://example.com/collab/v1"},
    };
    for (auto const& c : cases) {
        auto const url = Url::parse(c.input);
        ASSERT_TRUE(url) << c.input << ": " << url.error().chain_text();
        EXPECT_EQ(url->text(), c.text) << c.input;
        auto const again = Url::parse(url->text());
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->text(), c.text) << "the normalised form reads back as itself";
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
        {"no scheme", "relative URL without a base"},
        {"--flag", "relative URL without a base"},
        {"/auth/callback", "relative URL without a base"},
        {"1orlith://auth", "relative URL without a base"},
        {"https://", "empty host"},
        {"https://user@/x", "empty host"},
        {"https://example.com:65536/", "invalid port number"},
        {"http://host:99999/", "invalid port number"},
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
        auto const url = Url::parse(c.input);
        ASSERT_FALSE(url) << c.input << " gave " << url->text();
        EXPECT_EQ(url.error().chain_text(), c.error) << c.input;
    }
    auto const punycode = Url::parse("https://xn--a.example/");
    ASSERT_FALSE(punycode) << "an invalid punycode label";
    EXPECT_TRUE(punycode.error().chain_text().starts_with("invalid international domain name: "))
        << punycode.error().chain_text();
}

TEST(Url, KnowsItsComponents)
{
    auto const url = Url::parse("orlith://user:secret@auth:7/callback?ticket=x#frag").value();
    EXPECT_EQ(url.scheme(), "orlith");
    EXPECT_EQ(url.username(), "user");
    EXPECT_EQ(url.password(), "secret");
    EXPECT_EQ(url.host(), "auth");
    EXPECT_TRUE(url.has_host());
    EXPECT_EQ(url.port(), 7);
    EXPECT_EQ(url.path(), "/callback");
    EXPECT_EQ(url.query(), "ticket=x");
    EXPECT_EQ(url.fragment(), "frag");
    EXPECT_FALSE(url.special());

    auto const bare = Url::parse("orlith:/auth/callback").value();
    EXPECT_FALSE(bare.has_host());
    EXPECT_EQ(bare.host(), "");
    EXPECT_EQ(bare.username(), "");
    EXPECT_EQ(bare.query(), std::nullopt);
    EXPECT_EQ(Url::parse("orlith://auth/callback#").value().fragment(), "");
    EXPECT_TRUE(Url::parse("file:///x").value().has_host()) << "an empty host is a host";

    auto const opaque = Url::parse("mailto:writer@example.com?subject=x").value();
    EXPECT_TRUE(opaque.opaque_path());
    EXPECT_FALSE(opaque.can_be_base());
    EXPECT_EQ(opaque.path(), "writer@example.com");
    EXPECT_EQ(opaque.query(), "subject=x");

    auto const https = Url::parse("https://user@example.com:8443/api/v1?x=1#top").value();
    EXPECT_EQ(https.username(), "user");
    EXPECT_EQ(https.password(), "");
    EXPECT_TRUE(https.special());
    EXPECT_TRUE(https.can_be_base());
    EXPECT_EQ(https.port_or_default(), 8443);
    EXPECT_EQ(Url::parse("https://example.com/").value().port_or_default(), 443);
    EXPECT_EQ(Url::parse("orlith://auth/").value().port_or_default(), std::nullopt);
}

// The kind of host is the parser's finding, kept through resolving against a base: a name that
// reads as a number is an address, however it was written.
TEST(Url, KnowsWhatItsHostIs)
{
    using util::url::HostKind;
    struct Case {
        std::string_view url;
        HostKind kind;
    };
    Case const cases[] = {
        {"https://Example.ORG./a", HostKind::domain},
        {"http://10.0.0.8/", HostKind::ipv4},
        {"http://0x7f.1/", HostKind::ipv4},
        {"http://1.2/", HostKind::ipv4},
        {"http://[::1]/", HostKind::ipv6},
        {"orlith://auth/callback", HostKind::opaque},
        {"orlith:///callback", HostKind::empty},
        {"file:///x", HostKind::empty},
        {"file://localhost/x", HostKind::empty},
        {"orlith:/auth/callback", HostKind::none},
        {"mailto:writer@example.com", HostKind::none},
    };
    for (auto const& c : cases) {
        auto const url = Url::parse(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->host_kind(), c.kind) << c.url;
    }
    EXPECT_FALSE(Url::parse("http://example.1/")) << "ending in a number, it must be an address";
    auto const base = Url::parse("http://127.0.0.1/a/").value();
    EXPECT_EQ(Url::parse("b?c", &base).value().host_kind(), HostKind::ipv4);
    EXPECT_EQ(base.with_path("/z").host_kind(), HostKind::ipv4);
}

TEST(Url, ChangesOneComponentAndKeepsTheRest)
{
    auto const url = Url::parse("https://user@example.com:8443/api/v1?x=1#top").value();
    auto const moved = url.with_path("/other");
    EXPECT_EQ(moved.text(), "https://user@example.com:8443/other?x=1#top");
    EXPECT_EQ(moved.path(), "/other");
    EXPECT_EQ(moved.query(), "x=1");
    EXPECT_EQ(moved.fragment(), "top");
    auto const without_query = url.with_query(std::nullopt);
    EXPECT_EQ(without_query.text(), "https://user@example.com:8443/api/v1#top");
    EXPECT_EQ(without_query.query(), std::nullopt);
    EXPECT_EQ(without_query.fragment(), "top");
    EXPECT_EQ(url.with_query("a=b").query(), "a=b");

    auto const socket = Url::parse("wss://example.com/rt").value();
    EXPECT_EQ(socket.with_scheme("https")->text(), "https://example.com/rt");
    EXPECT_EQ(Url::parse("ws://example.com:80/rt").value().with_scheme("http")->text(), "http://example.com/rt");
    EXPECT_FALSE(socket.with_scheme("file"));
    EXPECT_FALSE(socket.with_scheme("orlith"));
    EXPECT_FALSE(Url::parse("orlith://auth/").value().with_scheme("https"));
}

TEST(Url, ResolvesAgainstABase)
{
    auto const base = Url::parse("http://127.0.0.1:8080/api/v1?x=1#y").value();
    struct Case {
        char const* input;
        char const* text;
    };
    Case const cases[] = {
        {"/realtime/v1", "http://127.0.0.1:8080/realtime/v1"},
        {"../v2", "http://127.0.0.1:8080/v2"},
        {"?z", "http://127.0.0.1:8080/api/v1?z"},
        {"#w", "http://127.0.0.1:8080/api/v1?x=1#w"},
        {"//other.example/p", "http://other.example/p"},
    };
    for (auto const& c : cases) {
        auto const url = Url::parse(c.input, &base);
        ASSERT_TRUE(url) << c.input << ": " << url.error().chain_text();
        EXPECT_EQ(url->text(), c.text) << c.input;
    }
    auto const with_user = Url::parse("https://a:b@example.com/x/y").value();
    EXPECT_EQ(Url::parse("z", &with_user)->text(), "https://a:b@example.com/x/z");
    auto const opaque = Url::parse("mailto:x").value();
    EXPECT_FALSE(Url::parse("/a", &opaque));
}

TEST(Url, EncodesPathSegmentsAndForms)
{
    struct Case {
        std::string_view text;
        std::string_view segment;
        std::string_view form;
    };
    Case const cases[] = {
        {"a b&c", "a%20b&c", "a+b%26c"},
        {"op_1.x-y*z", "op_1.x-y*z", "op_1.x-y*z"},
        {"é=/?", "%C3%A9=%2F%3F", "%C3%A9%3D%2F%3F"},
        {"accounts:lookup", "accounts:lookup", "accounts%3Alookup"},
        {"..\\%2e#", "..%5C%252e%23", "..%5C%252e%23"},
        {"", "", ""},
    };
    for (auto const& c : cases) {
        std::string segment;
        util::url::append_path_segment(segment, c.text);
        EXPECT_EQ(segment, c.segment) << c.text;
        std::string form;
        util::url::append_form_encoded(form, c.text);
        EXPECT_EQ(form, c.form) << c.text;
    }
}

TEST(Url, ReadsFormEncodedPairs)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(util::url::form_pairs("a=1&&b=x+y%20z&c&d==e&%74icket=%E2%9C%93"),
              (Pairs{{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", "=e"}, {"ticket", "\u2713"}}));
    EXPECT_EQ(util::url::form_pairs(""), Pairs{});
    EXPECT_EQ(util::url::form_pairs("bad=%FF%2"), (Pairs{{"bad", "\uFFFD%2"}}));
    EXPECT_EQ(util::url::form_names("a=1&&b+c=x&%74icket&=v"), (std::vector<std::string>{"a", "b c", "ticket", ""}));
}

}  // namespace
