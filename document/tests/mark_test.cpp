// Marks, mark sets, font sizes and links.

#include <gtest/gtest.h>

#include "document/mark.h"
#include "document/tests/builders.h"

namespace document {
namespace {

using testing::marks_of;

// Checks the rules a mark set keeps, the equality of marks, and the parsing of font sizes, font
// classes and link addresses. The set tests reduce a set to its kinds in stored order, which
// compares membership and ranking while ignoring attributes; where an attribute matters, it is
// read separately through as_text_style or as_link. Adding with `with` settles conflicts by
// replacing or ignoring marks, while from_marks refuses a list that contains one.
std::vector<MarkKind> kinds(MarkSet const& set)
{
    std::vector<MarkKind> out;
    for (Mark const& mark : set) {
        out.push_back(mark.kind());
    }
    return out;
}

Mark size_style(FontSize size) { return Mark::text_style({size, std::nullopt}); }

TEST(MarkSet, WithKeepsRankOrderAndOneMarkPerKind)
{
    EXPECT_EQ(kinds(MarkSet().with(Mark::italic())), std::vector{MarkKind::Italic});
    MarkSet const set = MarkSet().with(Mark::bold()).with(Mark::italic()).with(Mark::link(Link::create("a")));
    EXPECT_EQ(kinds(set), (std::vector{MarkKind::Link, MarkKind::Bold, MarkKind::Italic}));

    // The second text style replaces the first instead of joining it: S12 gives way to S16, and
    // the one that remains still ranks before bold.
    MarkSet const styled = MarkSet().with(size_style(FontSize::S12)).with(Mark::bold()).with(size_style(FontSize::S16));
    EXPECT_EQ(kinds(styled), (std::vector{MarkKind::TextStyle, MarkKind::Bold}));
    EXPECT_EQ(styled[0].as_text_style()->font_size, FontSize::S16);

    // A link to "b" takes the place of the link to "a" at index 0, so the size stays 3.
    MarkSet const linked = set.with(Mark::link(Link::create("b")));
    EXPECT_EQ(linked[0].as_link()->href, "b");
    EXPECT_EQ(linked.size(), 3u);
    EXPECT_EQ(set.with(Mark::bold()), set);
}

TEST(MarkSet, CodeStandsAlone)
{
    MarkSet const code = MarkSet().with(Mark::code());
    // The rule holds in both directions: a set holding code ignores bold, and adding code to bold
    // and a link drops both.
    EXPECT_EQ(code.with(Mark::bold()), code);
    EXPECT_EQ(kinds(marks_of({Mark::bold(), Mark::link(Link::create("x"))}).with(Mark::code())),
              std::vector{MarkKind::Code});
}

TEST(MarkSet, WithoutRemovesEveryMarkOfTheKind)
{
    MarkSet const set = marks_of({Mark::link(Link::create("a")), Mark::bold()});
    // Removal looks at the kind alone, so a link to "other" takes away the link to "a".
    EXPECT_EQ(kinds(set.without(Mark::link(Link::create("other")))), std::vector{MarkKind::Bold});
    EXPECT_EQ(set.without(Mark::italic()), set);
}

TEST(MarkSet, FromMarksRefusesListsThatBreakAnInvariant)
{
    // Wrong order is no reason to refuse a list: italic before bold is accepted and sorted.
    std::vector<Mark> const ok{Mark::italic(), Mark::bold()};
    EXPECT_EQ(kinds(MarkSet::from_marks(ok).value()), (std::vector{MarkKind::Bold, MarkKind::Italic}));
    // Two links clash even though their addresses differ, and code is refused beside another mark
    // whether it comes first or last.
    std::vector<std::vector<Mark>> const refused{
        {Mark::bold(), Mark::bold()},
        {Mark::link(Link::create("a")), Mark::link(Link::create("b"))},
        {Mark::code(), Mark::bold()},
        {Mark::italic(), Mark::code()},
    };
    for (auto const& marks : refused) {
        EXPECT_FALSE(MarkSet::from_marks(marks));
    }
    EXPECT_TRUE(MarkSet::from_marks({}).value().empty());
}

TEST(Mark, EqualityComparesEveryAttribute)
{
    // A class name that is set makes the link differ from one without a class, even when the
    // address is the same.
    Link with_class = Link::create("a");
    with_class.class_name = "";
    EXPECT_NE(Mark::link(Link::create("a")), Mark::link(with_class));
    EXPECT_EQ(Mark::link(Link::create("a")), Mark::link(Link::create("a")));
    EXPECT_NE(Mark::text_style({FontSize::S12, std::nullopt}), Mark::text_style({FontSize::S12, FontClass::Mono}));
}

TEST(FontSize, ParsesOnlyTheExactTexts)
{
    EXPECT_EQ(parse_font_size("18"), FontSize::S18);
    // The cast pins the enumerator's number, so inserting or reordering sizes before S18 fails
    // here.
    EXPECT_EQ(static_cast<int>(*parse_font_size("18")), 3);
    for (char const* text : {"22", " 18", "18px", "+18", "018", "18.0", ""}) {
        EXPECT_FALSE(parse_font_size(text)) << text;
    }
    EXPECT_EQ(parse_font_class("serif"), FontClass::Serif);
    EXPECT_FALSE(parse_font_class("Serif"));
}

TEST(Link, AllowedAddresses)
{
    struct Case {
        char const* address;
        bool allowed;
    };
    // A scheme is judged by its whole name: "httpx:1" is refused although it begins with "http".
    // Letter case does not matter, and whitespace inside the name does not hide it, so
    // "ht\ttp\n:x" passes as http. Without a colon, "https" is an ordinary address, and in
    // "page/with:colon" the slash before the colon means there is no scheme.
    std::vector<Case> const cases{
        {"", true},
        {"   ", true},
        {"/path", true},
        {"#top", true},
        {"?q=1", true},
        {"//host/x", true},
        {"https://example.com", true},
        {"HTTPS://example.com", true},
        {"mailto:a@b.c", true},
        {"ht\ttp\n:x", true},
        {"h t t p s://x", true},
        {"web2:x", true},
        {"page/with:colon", true},
        {"plain words", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"java\u00A0script:x", false},
        {"data:text/html,x", false},
        {"vbscript:x", false},
        {"x-y.z+w:1", false},
        {"https", true},
        {"httpx:1", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(is_allowed_link_uri(c.address), c.allowed) << c.address;
    }
}

}  // namespace
}  // namespace document
