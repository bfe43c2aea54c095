// The paragraph a message names: its words, the places they give, the page's paragraphs and the
// order in which the rules decide.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "companion/turn/named_paragraph.h"

namespace workspace::vael::named_paragraph {
namespace {

using namespace document::testing;

TEST(NamedParagraphTest, WordsAndWhetherOnlySpaceStandsBefore)
{
    auto const list = words("explain, the 3rd\tparagraph_x é b");
    // The flag is false for the first word, after the comma, and for "b": é makes no word here,
    // yet it stands between "b" and the word before. A tab counts as space, and digits and
    // underscores belong to words.
    std::vector<Word> const expected{{"explain", false}, {"the", false}, {"3rd", true},
                                     {"paragraph_x", true}, {"b", false}};
    EXPECT_EQ(list, expected);
}

TEST(NamedParagraphTest, PlacesOfWords)
{
    struct Case {
        char const* word;
        std::optional<std::uint64_t> place;
    };
    // The suffix isn't checked against its number, so "2th" is 2, but nothing may follow it.
    // Places count from 1, "thirteenth" is past the spelled-out ones, and twenty nines exceed 64
    // bits and give nothing rather than a wrapped number.
    Case const cases[] = {
        {"twelfth", 12}, {"three", 3}, {"13th", 13}, {"21st", 21}, {"2th", 2}, {"7", 7},
        {"0", std::nullopt}, {"0th", std::nullopt}, {"3rdd", std::nullopt}, {"Third", std::nullopt},
        {"thirteenth", std::nullopt}, {"99999999999999999999", std::nullopt}, {"st", std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(place_of(c.word), c.place) << c.word;
    }
}

TEST(NamedParagraphTest, RulesDecideInOrder)
{
    struct Case {
        char const* message;
        std::optional<Named> named;
    };
    auto const number = [](std::uint64_t n) { return Named{Which::number, n}; };
    Named const last{Which::last, 0};
    // A place counts beside "paragraph" with only space between, so "this, paragraph" names
    // nothing and "the third and the last paragraph" means the last. "This" and "current" take
    // their number from the caret callback, 2 here.
    Case const cases[] = {
        {"explain the 3rd paragraph", number(3)},
        {"explain paragraph 3", number(3)},
        {"explain paragraph three please", number(3)},
        {"explain the last paragraph", last},
        {"tighten the closing paragraph", last},
        {"compare the third and the last paragraph", last},
        {"rework the opening paragraph", number(1)},
        {"explain this paragraph", number(2)},
        {"explain the current paragraph", number(2)},
        {"explain this, paragraph", std::nullopt},
        {"last, paragraph", std::nullopt},
        {"paragraph", std::nullopt},
        {"explain the paragraph", std::nullopt},
        {"what about paragraph 0", std::nullopt},
        {"how many words", std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(named(c.message, [] { return std::optional<std::uint64_t>(2); }), c.named) << c.message;
    }
    // Without a caret the writer placed, "this paragraph" names nothing.
    EXPECT_EQ(named("explain this paragraph", [] { return std::optional<std::uint64_t>{}; }), std::nullopt);
}

TEST(NamedParagraphTest, PageParagraphsAndWhereTheNamedOneStarts)
{
    // Positions: h1 [0,7), p "One" [7,12), hr [12,13), p " " [13,16), ul [16,28), p "Two" [28,33).
    auto const page = doc(h(1, "Title"), p("One"), hr(), p(" "), ul(li(p("a")), li(p("b"))), p("Two"));
    auto const list = page_paragraphs(page.root());
    // The heading, the rule and the blank paragraph are left out. The list counts as one
    // paragraph, from just inside its start to just before its end.
    std::vector<Range> const expected{{8, 11}, {17, 27}, {29, 32}};
    ASSERT_EQ(list, expected);
    EXPECT_EQ(start_of(list, Named{Which::last, 0}), 29u);
    EXPECT_EQ(start_of(list, Named{Which::number, 2}), 17u);
    EXPECT_EQ(start_of(list, Named{Which::number, 4}), std::nullopt);
    EXPECT_EQ(start_of({}, Named{Which::last, 0}), std::nullopt);
    // Numbers from `holding` start at 1, as `start_of` takes them. Position 14 is inside the blank
    // paragraph, which has no number.
    EXPECT_EQ(holding(list, 20), 2u);
    EXPECT_EQ(holding(list, 14), std::nullopt);
}

}  // namespace
}  // namespace workspace::vael::named_paragraph
