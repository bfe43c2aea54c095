// Search hits made ready for their rows.

#include <gtest/gtest.h>

#include "workspace/search/hit_row.h"

namespace workspace::search::hit_row {
namespace {

using api::search::Found;
using api::search::Range;
using api::search::SearchHit;
using vorn::TextRange;

// The marked parts of a text, for reading failures at a glance.
std::vector<std::string> parts(std::string_view text, std::vector<TextRange> const& ranges)
{
    // Ranges are half-open byte offsets into `text`, so the length is `end - start`. A start
    // beyond the text makes `substr` throw, which also fails the test.
    std::vector<std::string> out;
    for (auto const& r : ranges) {
        out.emplace_back(text.substr(r.start, r.end - r.start));
    }
    return out;
}

TEST(HitRow, TitleHighlightsTryTheWordsInOrderAtEachCharacter)
{
    struct Case {
        std::string title;
        std::string query;
        std::vector<std::string> marked;
    };
    // At each position the first query word that fits wins, even if a later one is longer: `them
    // the` marks all of `them`, but `the them` marks just `the`. Matching goes on after the marked
    // part: in `aaa`, `aa` takes the first two letters and `a` the third. Marks are taken from the
    // title, so they keep its capitals.
    for (auto const& c : std::vector<Case>{
             {"The Sea Between Them", "the sea", {"The", "Sea", "The"}},
             {"them", "them the", {"them"}},
             {"them", "the them", {"the"}},
             {"Tidewater", "WATER", {"water"}},
             {"ÉTÉ à Paris", "été", {"ÉTÉ"}},
             // İ lowers to i and a combining dot: it matches only a character with that same lower case.
             {"İstanbul", "i", {}},
             {"İstanbul", "İ", {"İ"}},
             {"ΣΊΣΥΦΟΣ", "σίσυφ", {"ΣΊΣΥΦ"}},
             {"anything", "", {}},
             {"anything", "   ", {}},
             {"aaa", "aa a", {"aa", "a"}},
         }) {
        auto const ranges = title_highlights(c.title, c.query);
        EXPECT_EQ(parts(c.title, ranges), c.marked) << c.title << " / " << c.query;
    }
}

SearchHit hit(Found found, std::string title = "Chapter one", std::string project_title = "My novel")
{
    return SearchHit{std::move(title), {}, "project-1", std::move(project_title), std::move(found)};
}

TEST(HitRow, TitlesAndLabelsByKind)
{
    struct Case {
        SearchHit hit;
        Group group;
        std::string title;
        std::string label;
    };
    // Blanks around a title are trimmed, and a title with nothing left gets a substitute. A page's
    // label adds its project and number, a chat's its project, and a project's is its title alone.
    for (auto const& c : std::vector<Case>{
             {hit(Found{Found::Page{"page-1", 3, std::nullopt}}), Group::Pages, "Chapter one", "Chapter one, My novel, page 3"},
             {hit(Found{Found::Chat{"chat-1", std::nullopt}}, " Notes ", "  "), Group::Chats, "Notes", "Notes, Untitled project"},
             {hit(Found{Found::Project{}}, "   "), Group::Projects, "Untitled", "Untitled"},
         }) {
        auto const rows = listed(c.group, std::span(&c.hit, 1), "");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].title.text.view(), c.title);
        EXPECT_EQ(rows[0].label.view(), c.label);
        EXPECT_EQ(rows[0].group, c.group);
    }
    EXPECT_EQ(hit_id(hit(Found{Found::Page{"page-1", 3, std::nullopt}})), "page-1");
    // A project hit carries no id of its own in `found`, so the hit's project id stands for it.
    EXPECT_EQ(hit_id(hit(Found{Found::Project{}})), "project-1");
}

TEST(HitRow, SnippetRangesAreReadInUtf16AndKeptOnlyWhenTheyFit)
{
    std::string const text = "\U0001F30A tide\nand more";  // the wave is two UTF-16 units, four bytes
    struct Case {
        char const* name;
        std::vector<Range> ranges;
        std::vector<std::string> marked;
    };
    // Offsets in UTF-16 units: the wave takes 0 and 1, `tide` is 3 to 7, the line break 7, `and` 8
    // to 11 and `more` 12 to 16, where the text ends. A range that splits the pair, is empty, runs
    // past 16 or starts before the end of the last one kept is dropped alone; the others stay.
    for (auto const& c : std::vector<Case>{
             {"after an emoji", {{3, 7}}, {"tide"}},
             {"the emoji itself", {{0, 2}}, {"\U0001F30A"}},
             {"ends inside the pair", {{0, 1}}, {}},
             {"starts inside the pair", {{1, 7}}, {}},
             {"overlapping: the first stays", {{3, 7}, {5, 9}}, {"tide"}},
             {"out of order", {{8, 11}, {3, 7}}, {"and"}},
             {"empty and reversed", {{3, 3}, {7, 3}}, {}},
             {"to the very end", {{12, 16}}, {"more"}},
             {"past the end", {{12, 17}}, {}},
         }) {
        auto const line = snippet({text, c.ranges}, "Title", "tide");
        ASSERT_TRUE(line) << c.name;
        // A line break and a space are one unit and one byte each, so the replacement shifts no
        // range.
        EXPECT_EQ(line->text.view(), "\U0001F30A tide and more") << "line breaks become spaces";
        EXPECT_EQ(parts(line->text.view(), line->ranges), c.marked) << c.name;
    }
}

TEST(HitRow, ALongLeadIsShortenedToTheWordBeforeTheMatch)
{
    std::string const text = "Once upon a time there was a quiet tide pool";
    // The match is at 35 and the cut falls at 12, where `time` begins, so 23 characters of lead
    // remain. The range has to move with the cut: the ellipsis and its blank take four bytes,
    // which puts `tide` at byte 27 of the new line.
    auto const far = snippet({text, {{35, 39}}}, "Title", "tide");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->text.view(), "\u2026 time there was a quiet tide pool");
    EXPECT_EQ(parts(far->text.view(), far->ranges), std::vector<std::string>{"tide"});

    // A match at 5 is near enough to the start that nothing is cut and no ellipsis is added.
    auto const near = snippet({text, {{5, 9}}}, "Title", "upon");
    ASSERT_TRUE(near);
    EXPECT_EQ(near->text.view(), text);
    EXPECT_EQ(parts(near->text.view(), near->ranges), std::vector<std::string>{"upon"});

    // No blank within reach: the line starts at the match itself.
    std::string const long_word = std::string(30, 'x') + "tide";
    auto const cut = snippet({long_word, {{30, 34}}}, "Title", "tide");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text.view(), "\u2026 tide");
    EXPECT_EQ(parts(cut->text.view(), cut->ranges), std::vector<std::string>{"tide"});
}

TEST(HitRow, SnippetsThatAreNotShown)
{
    EXPECT_FALSE(snippet({"Some text", {}}, "Title", "")) << "an empty query shows no snippet";
    // Text that is blank once trimmed counts as no snippet.
    EXPECT_FALSE(snippet({"  \n ", {}}, "Title", "x"));
    // The comparison with the title is made on trimmed text, so the blank and the line break do
    // not hide that they are equal.
    EXPECT_FALSE(snippet({" Title\n", {}}, "Title", "x")) << "the same as the title";
    // A snippet without ranges is still shown, just with nothing marked.
    auto const plain = snippet({"Other text", {}}, "Title", "x");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->ranges.empty());
}

}  // namespace
}  // namespace workspace::search::hit_row
