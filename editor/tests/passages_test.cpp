// Finding quoted passages and selecting them.

#include "editor/agent/passages.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace {

using namespace editor::agent;
using namespace editor::agent::passages;
using editor::notation::doc;

// Checks how a quoted passage becomes positions in a page and how one of several matches is
// chosen. Finding yields matches, this helper reduces them to from and to for comparison, and
// select or placed narrows them or gives an error. Positions count UTF-16 units, and a paragraph's
// opening and closing take one each, so the first paragraph's text starts at 1.
std::vector<std::pair<std::size_t, std::size_t>> ranges(std::vector<PassageMatch> const& matches)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (PassageMatch const& m : matches) {
        out.emplace_back(m.from, m.to);
    }
    return out;
}

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// Matches do not overlap: in aaaa the search goes on from 3 after taking 1 to 3. An emoji takes
// two units, so the x behind it is at 3; a hard break takes one and matches a newline. Case, curly
// quotes and doubled spaces must agree exactly.
TEST(FindExact, ExactCharactersOnGraphemeBoundaries)
{
    struct Case {
        std::string_view page;
        std::string_view passage;
        // When set, a letter, digit or underscore beside the match rules it out, but an
        // apostrophe, bracket or hyphen does not.
        bool words;
        Ranges expected;
    };
    Case const cases[] = {
        {"<p>aaaa</p>", "aa", false, {{1, 3}, {3, 5}}},  // not three
        {"<p>e\u0301</p>", "e", false, {}},              // its end splits a cluster
        {"<p>cats cat2 _cat</p>", "cat", true, {}},
        {"<p>cat's (cat) cat-like</p>", "cat", true, {{1, 4}, {8, 11}, {13, 16}}},
        {"<p>xcat</p>", " cat", true, {}},
        {"<p>x cat</p>", " cat", true, {{2, 6}}},
        {"<p>hello</p>", "Hello", false, {}},
        {"<p>“quoted”</p>", "\"quoted\"", false, {}},
        {"<p>a b</p>", "a  b", false, {}},
        {"<p>one<br>two</p>", "one\ntwo", false, {{1, 8}}},
        {"<p>one</p><p>two</p>", "one\ntwo", false, {}},
        {"<p>😀x</p>", "x", false, {{3, 4}}},
        {"<p>ab</p>", "", false, {}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(ranges(find_exact(doc(c.page), c.passage, c.words)), c.expected) << c.page << " / " << c.passage;
    }
}

TEST(FindExact, OrdinalsCountAcrossTheDocumentAndExcerptsShowTheSurroundings)
{
    auto matches = find_exact(doc("<p>a cat</p><blockquote><p>cat and cat</p></blockquote>"), "cat", false);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[1].ordinal, 2u);
    EXPECT_EQ(matches[2].ordinal, 3u);
    EXPECT_EQ(matches[0].excerpt, "a cat");

    std::string const long_text = "0123456789" + std::string(390, 'x');
    // The ten digits fill 1 to 11, so the first match starts at 11, near enough to the start that
    // only the excerpt's end is cut.
    auto far = find_exact(doc("<p>" + long_text + "</p>"), "xxxx", false);
    ASSERT_FALSE(far.empty());
    EXPECT_FALSE(far[0].excerpt.starts_with("…"));
    EXPECT_TRUE(far[0].excerpt.ends_with("…"));
    EXPECT_EQ(far[0].from, 11u);
}

TEST(FindPassage, MatchesWholeTopLevelParagraphs)
{
    auto const page = doc("<p>Intro. First line</p><p>Second paragraph</p><p></p><p>tail</p>");
    // The first text ends at 18 and the next starts at 20, past one closing and one opening, so
    // Second is 20 to 26.
    EXPECT_EQ(ranges(find_passage(page, "First line\n\nSecond")), (Ranges{{8, 26}}));
    // Split at blank lines, four newlines leave an empty piece, which pairs with the page's empty
    // paragraph; the x below cannot.
    EXPECT_EQ(ranges(find_passage(page, "paragraph\n\n\n\ntail")), (Ranges{{27, 44}}));
    EXPECT_TRUE(find_passage(page, "paragraph\n\nx\n\ntail").empty());
    auto const nested = doc("<blockquote><p>First line</p><p>Second</p></blockquote>");
    EXPECT_TRUE(find_passage(nested, "First line\n\nSecond").empty());
    EXPECT_EQ(find_passage(page, "First line\n\nSecond")[0].excerpt, "First line");
}

TEST(Select, ChoosesOccurrencesOrSaysWhy)
{
    std::vector<PassageMatch> twelve;
    for (std::uint32_t i = 0; i < 12; ++i) {
        twelve.push_back(PassageMatch{"x", i, i + 1, i + 1});
    }
    auto ambiguous = select(twelve, "cat", OccurrenceChoice::unique());
    ASSERT_FALSE(ambiguous);
    EXPECT_EQ(ambiguous.error().kind, AgentError::Kind::Ambiguous);
    // The error carries only ten of the matches, while its message still counts all twelve.
    EXPECT_EQ(ambiguous.error().matches.size(), 10u);
    EXPECT_EQ(ambiguous.error().message(), "“cat” appears 12 times on this page.");

    std::vector<PassageMatch> two(twelve.begin(), twelve.begin() + 2);
    // Occurrences count from 1, so 0 is out of range just as 3 of 2 is.
    for (std::uint32_t n : {0u, 3u}) {
        auto fewer = select(two, "cat", OccurrenceChoice::nth(n));
        ASSERT_FALSE(fewer);
        EXPECT_EQ(fewer.error().message(), "“cat” appears only 2 times on this page.");
    }
    EXPECT_EQ(select(two, "cat", OccurrenceChoice::nth(2))->front().ordinal, 2u);
    EXPECT_EQ(select(two, "cat", OccurrenceChoice::first())->size(), 1u);
    EXPECT_EQ(select(two, "cat", OccurrenceChoice::all())->size(), 2u);
    EXPECT_EQ(select({}, "dog", OccurrenceChoice::all()).error().message(),
              "“dog” does not appear on this page as written.");
}

TEST(Placed, FindsTheMatchAtItsStart)
{
    auto const page = doc("<p>cat and cat</p>");
    EXPECT_EQ(placed(page, "cat", 9u)->from, 9u);
    // The second cat covers 9 to 12; a start inside it, such as 10, does not count.
    EXPECT_EQ(placed(page, "cat", 10u).error().kind, AgentError::Kind::NoLongerThere);
    EXPECT_EQ(placed(page, "dog", 1u).error().message(), "“dog” is no longer where it was on this page.");
    EXPECT_EQ(placed(page, "cat", std::nullopt).error().kind, AgentError::Kind::Ambiguous);
    EXPECT_EQ(placed(doc("<p>one cat</p>"), "cat", std::nullopt)->from, 5u);
}

TEST(TextContent, JoinsWithoutSeparators)
{
    EXPECT_EQ(editor::agent::text_content(doc("<p>a<br>b</p><ul><li><p>c</p></li></ul>").root()), "abc");
}

}  // namespace
