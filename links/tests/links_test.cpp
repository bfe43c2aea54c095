// Link detection's spans over addresses and text.

#include "links/links.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace links {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in namespace links
// beside Kind; elsewhere, failed comparisons would show the enum as a raw value instead of its
// name.
void PrintTo(Kind kind, std::ostream* os) { *os << name(kind); }
}  // namespace links

namespace {

using links::Kind;
using Spans = std::vector<std::pair<std::string, Kind>>;

// Reduces the result of tokenize to text and kind, leaving out offsets and has_scheme, which some
// tests check on the spans directly. The text is copied because a span only views the caller's
// characters.
Spans spans(std::string_view text)
{
    Spans out;
    for (links::Span const& span : links::tokenize(text)) {
        out.emplace_back(std::string(span.text), span.kind);
    }
    return out;
}

// Expected spans stand in text order. Plain text around addresses is listed too, since the
// comparison covers the whole result: a missing, extra or differently split span fails the case.
struct Case {
    std::string_view text;
    Spans expected;
};

void check(std::vector<Case> const& cases)
{
    for (Case const& c : cases) {
        // A mismatch does not stop the loop, so later cases still run. They all share this line,
        // and the printed text tells which one failed.
        EXPECT_EQ(spans(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(Tokenize, WebAddressesAndTheirOffsets)
{
    auto const found = links::tokenize("see example.com now");
    // A wrong count ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(found.size(), 3u);
    // The fields are text, start, end, kind and has_scheme. Ends are exclusive and meet the next
    // start: 0 to 4, then 11 characters from 4 to 15, then 15 to 19.
    EXPECT_EQ(found[0], (links::Span{"see ", 0, 4, Kind::Text, false}));
    EXPECT_EQ(found[1], (links::Span{"example.com", 4, 15, Kind::Url, false}));
    EXPECT_EQ(found[2], (links::Span{" now", 15, 19, Kind::Text, false}));
    EXPECT_EQ(found[1].href(), "http://example.com");
    EXPECT_EQ(found[0].href(), "see ");

    auto const cyrillic = links::tokenize("пример.рф");
    ASSERT_EQ(cyrillic.size(), 1u);
    EXPECT_EQ(cyrillic[0].kind, Kind::Url);
    // Bytes and UTF-16 units differ here: eight Cyrillic letters of two bytes and a dot make 17
    // bytes but 9 units, and end counts units.
    EXPECT_EQ(cyrillic[0].text.size(), 17u);
    EXPECT_EQ(cyrillic[0].end, 9u);

    // Offsets after a character above U+FFFF count two units for it.
    auto const after_emoji = links::tokenize("🦊 fox.example.org");
    ASSERT_EQ(after_emoji.size(), 2u);
    // The emoji and the space form one text span of 2 + 1 = 3 units, so the 15 characters of the
    // address run from 3 to 18.
    EXPECT_EQ(after_emoji[1].start, 3u);
    EXPECT_EQ(after_emoji[1].end, 18u);
    EXPECT_TRUE(links::tokenize("").empty());
}

TEST(Tokenize, SchemesPortsAndPaths)
{
    check({
        {"https://example.com", {{"https://example.com", Kind::Url}}},
        {"http://x", {{"http://x", Kind::Url}}},
        {"https://192.168.0.1/", {{"https://192.168.0.1/", Kind::Url}}},
        {"ftp://files.example.net/a.txt", {{"ftp://files.example.net/a.txt", Kind::Url}}},
        {"http://", {{"http://", Kind::Text}}},
        {"mailto:", {{"mailto:", Kind::Text}}},
        {"file:/etc/hosts", {{"file:/etc/hosts", Kind::Url}}},
        {"localhost", {{"localhost", Kind::Url}}},
        {"localhost:3000/path", {{"localhost:3000/path", Kind::Url}}},
        {"localhost:abc", {{"localhost", Kind::Url}, {":abc", Kind::Text}}},
        {"example.com:8080/x", {{"example.com:8080/x", Kind::Url}}},
        {"example.com:8080", {{"example.com:8080", Kind::Url}}},
        {"example.com:/x", {{"example.com", Kind::Url}, {":/x", Kind::Text}}},
        {"example.com?x", {{"example.com", Kind::Url}, {"?x", Kind::Text}}},
        {"example.com#x", {{"example.com", Kind::Url}, {"#x", Kind::Text}}},
        {"example.com/#x", {{"example.com/#x", Kind::Url}}},
        {"sub-domain--x.example.co.uk/a?b=c&d=e", {{"sub-domain--x.example.co.uk/a?b=c&d=e", Kind::Url}}},
        {"shop.example.co.za", {{"shop.example.co.za", Kind::Url}}},
        {"EXAMPLE.COM", {{"EXAMPLE.COM", Kind::Url}}},
    });
    auto const local = links::tokenize("localhost:3000/path");
    EXPECT_FALSE(local[0].has_scheme);
    EXPECT_EQ(local[0].href(), "http://localhost:3000/path");
    auto const secure = links::tokenize("https://example.com");
    EXPECT_TRUE(secure[0].has_scheme);
    EXPECT_EQ(secure[0].href(), "https://example.com");
    // A lone scheme is a text span, yet has_scheme is set on it, and href returns it as it stands.
    auto const bare = links::tokenize("http://");
    EXPECT_TRUE(bare[0].has_scheme);
    EXPECT_EQ(bare[0].href(), "http://");
}

TEST(Tokenize, TrailingPunctuationAndBrackets)
{
    // Trailing punctuation is left to the text, but the same character stays when more of the
    // address follows: "%" is kept in "/%x" and dropped from "/x%". A closing parenthesis needs
    // its opening one inside the address, as in "Foo_(bar)". In "[a(b]c)" the "(" within the
    // square brackets does not pair with the ")" after them, so that one is text.
    check({
        {"https://example.com.", {{"https://example.com", Kind::Url}, {".", Kind::Text}}},
        {"example.com...", {{"example.com", Kind::Url}, {"...", Kind::Text}}},
        {"https://example.com/x%", {{"https://example.com/x", Kind::Url}, {"%", Kind::Text}}},
        {"https://example.com/%x", {{"https://example.com/%x", Kind::Url}}},
        {"(see https://example.com)", {{"(see ", Kind::Text}, {"https://example.com", Kind::Url}, {")", Kind::Text}}},
        {"https://example.com/wiki/Foo_(bar)", {{"https://example.com/wiki/Foo_(bar)", Kind::Url}}},
        {"example.com/[a(b]c)", {{"example.com/[a(b]c", Kind::Url}, {")", Kind::Text}}},
        {"\"example.com/a\", she said", {{"\"", Kind::Text}, {"example.com/a", Kind::Url}, {"\", she said", Kind::Text}}},
        {"example.com/a?b!", {{"example.com/a?b", Kind::Url}, {"!", Kind::Text}}},
        {"example.com/a,b", {{"example.com/a,b", Kind::Url}}},
        {"「example.com/页」", {{"「", Kind::Text}, {"example.com/页", Kind::Url}, {"」", Kind::Text}}},
        {"example.com・x", {{"example.com", Kind::Url}, {"・x", Kind::Text}}},
    });
}

TEST(Tokenize, EmailAddresses)
{
    check({
        {"user@example.com", {{"user@example.com", Kind::Email}}},
        {"first.last+tag@mail.example.org", {{"first.last+tag@mail.example.org", Kind::Email}}},
        {"~me@example.com", {{"~me@example.com", Kind::Email}}},
        {"test@localhost", {{"test@localhost", Kind::Email}}},
        {"mailto:user@example.com", {{"mailto:user@example.com", Kind::Url}}},
        {"x@y", {{"x@y", Kind::Text}}},
        {"a@b.c", {{"a@b.c", Kind::Text}}},
        {"john..doe@example.com", {{"john..", Kind::Text}, {"doe@example.com", Kind::Email}}},
        {"write to ann@mail-box.example.com.", {{"write to ", Kind::Text}, {"ann@mail-box.example.com", Kind::Email},
                                               {".", Kind::Text}}},
    });
    auto const email = links::tokenize("user@example.com");
    EXPECT_EQ(email[0].href(), "mailto:user@example.com");
    auto const with_scheme = links::tokenize("mailto:user@example.com");
    EXPECT_TRUE(with_scheme[0].has_scheme);
    EXPECT_EQ(with_scheme[0].href(), "mailto:user@example.com");
}

TEST(Tokenize, TextThatIsNoAddress)
{
    // Only ASCII is lower-cased, so "РФ" does not match the listed "рф", although "COM" matches
    // "com". An IP address counts only behind a scheme. An underscore or leading hyphen cannot be
    // part of a domain, so the address starts after it.
    check({
        {"foo.notatld", {{"foo.notatld", Kind::Text}}},
        {"192.168.0.1", {{"192.168.0.1", Kind::Text}}},
        {"example.c", {{"example.c", Kind::Text}}},
        {"abc.def", {{"abc.def", Kind::Text}}},
        {"пример.РФ", {{"пример.РФ", Kind::Text}}},
        {"xn--e1afmkfd.xn--p1ai", {{"xn--e1afmkfd.xn--p1ai", Kind::Text}}},
        {"my_example.com", {{"my_", Kind::Text}, {"example.com", Kind::Url}}},
        {"-example.com", {{"-", Kind::Text}, {"example.com", Kind::Url}}},
        {"e.g. this", {{"e.g. this", Kind::Text}}},
    });
}

TEST(Tokenize, LineBreaksAreSpansOfTheirOwn)
{
    // "\r\n" is a single break, and neighbouring breaks are not merged: "\r\n\n" gives two spans.
    check({
        {"a\nexample.com", {{"a", Kind::Text}, {"\n", Kind::LineBreak}, {"example.com", Kind::Url}}},
        {"one\r\n\ntwo", {{"one", Kind::Text}, {"\r\n", Kind::LineBreak}, {"\n", Kind::LineBreak}, {"two", Kind::Text}}},
    });
}

TEST(Tokenize, ConcurrentFirstCallsShareOneBuild)
{
    std::vector<std::thread> threads;
    std::vector<std::size_t> counts(4);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Threads write to
        // different elements of a vector that is already at its full size, so they need no lock.
        threads.emplace_back([&, i] { counts[i] = links::tokenize("a example.com b").size(); });
    }
    for (auto& thread : threads) {
        // Joining makes the counts visible to this thread before they are compared; destroying a
        // thread that is still joinable would end the program.
        thread.join();
    }
    // Four results of three spans each: "a ", "example.com" and " b".
    EXPECT_EQ(counts, std::vector<std::size_t>(4, 3));
}

}  // namespace
