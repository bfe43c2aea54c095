// The Markdown reader's autolinks and containers.

#include "editor/markdown/autolinks.h"
#include "editor/markdown/close.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace {

using namespace editor::markdown;

// Widens byte by byte, which gives the right characters for ASCII only. The case with "é" below
// therefore uses a U"" literal.
std::u32string u32(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

TEST(Autolinks, Prefixes)
{
    struct Case {
        std::string_view text;
        bool found;
        std::size_t length;
    };
    Case const cases[] = {
        {"HTTPS://a", true, 8}, {"http://a", true, 7}, {"FtP://x", true, 6}, {"www.a", true, 4},
        {"WWW.a", false, 0},    {"www", false, 0},     {"", false, 0},       {"f", false, 0},
        {"https:/", false, 0},
    };
    for (Case const& c : cases) {
        auto const chars = u32(c.text);
        auto const p = autolinks::prefix(chars);
        EXPECT_EQ(p.found, c.found) << c.text;
        EXPECT_EQ(p.length, c.length) << c.text;
    }
}

// From the given index there must be one or more accepted characters and then an "@". Index 5 is
// the "@" itself, so nothing stands before it; "^" and "é" are not accepted.
TEST(Autolinks, LocalParts)
{
    EXPECT_TRUE(autolinks::address_at(u32("a.b+c@d"), 0));
    EXPECT_FALSE(autolinks::address_at(u32("a.b+c@d"), 5));
    EXPECT_FALSE(autolinks::address_at(u32("ab"), 0));
    EXPECT_FALSE(autolinks::address_at(u32("a^b@c"), 0));
    EXPECT_FALSE(autolinks::address_at(std::u32string(U"é@x"), 0));
}

TEST(Autolinks, DomainLabels)
{
    struct Case {
        std::string_view text;
        std::size_t at;
        bool found;
        std::size_t end;
    };
    // The scan starts at a dot, and the end is exclusive. A trailing dot is left out, so ".com."
    // ends at 4. When "_" or "-" follows the label, the end falls one character short: ".com_"
    // ends at 3, before the "m".
    Case const cases[] = {
        {".com", 0, true, 4}, {".com.", 0, true, 4}, {".c", 0, true, 2},    {".-", 0, false, 0},
        {".com_", 0, true, 3}, {"b.com-", 1, true, 4}, {"a.b.org x", 1, true, 7}, {"x", 0, false, 0},
    };
    for (Case const& c : cases) {
        auto const chars = u32(c.text);
        auto const labels = autolinks::domain_labels(chars, c.at, autolinks::label_counter(chars));
        EXPECT_EQ(labels.found, c.found) << c.text;
        EXPECT_EQ(labels.end, c.end) << c.text;
    }
}

// An escape that is already there is not encoded a second time, and "é" is encoded as its two
// UTF-8 bytes. The characters that structure a URL stay as they are.
TEST(Autolinks, EncodesTargets)
{
    EXPECT_EQ(autolinks::encode_uri("a b"), "a%20b");
    EXPECT_EQ(autolinks::encode_uri("a%20b"), "a%20b");
    EXPECT_EQ(autolinks::encode_uri("[x]"), "%5Bx%5D");
    EXPECT_EQ(autolinks::encode_uri("é"), "%C3%A9");
    EXPECT_EQ(autolinks::encode_uri("https://a.b/c?d=e&f#g"), "https://a.b/c?d=e&f#g");
}

TEST(Close, GivesContainersTheParagraphTheyNeed)
{
    auto item = close(Open{document::NodeKind::list_item(), {}});
    ASSERT_TRUE(item);
    EXPECT_EQ(editor::notation::print(*item), "<li><p></p></li>");
    auto quote = close(Open{document::NodeKind::blockquote(), {}});
    ASSERT_TRUE(quote);
    EXPECT_EQ(editor::notation::print(*quote), "<blockquote><p></p></blockquote>");
    // A quote that already has a paragraph must come out without an extra empty one.
    auto paragraph = editor::notation::doc("<p>x</p>").root()->child(0);
    auto kept = close(Open{document::NodeKind::blockquote(), {paragraph}});
    ASSERT_TRUE(kept);
    EXPECT_EQ(editor::notation::print(*kept), "<blockquote><p>x</p></blockquote>");
    EXPECT_FALSE(close(Open{document::NodeKind::bullet_list(), {paragraph}}));  // a list holds items only
}

}  // namespace
