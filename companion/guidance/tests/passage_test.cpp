// The passage the Rewrite demonstration works on.

#include <limits>

#include <gtest/gtest.h>

#include "companion/guidance/demonstration/recipes/passage.h"

namespace workspace::vael::guidance::demonstration::recipes::rewrite {
namespace {

using api::vael::context::Block;
using api::vael::context::Document;

constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();

Document passage_page(std::vector<Block> blocks, std::uint32_t from = 0, std::uint32_t to = 0)
{
    Document document;
    document.selection_from = from;
    document.selection_to = to;
    document.blocks = std::move(blocks);
    return document;
}

TEST(RewritePassageTest, KeepsTheWritersSelectionElseChoosesTheFirstParagraphWithText)
{
    struct Case {
        std::string_view what;
        Document page;
        std::optional<Passage> passage;
    };
    Block const heading{"b0", "heading", 1, 9, "Chapter"};
    Block const paragraph{"b1", "paragraph", 10, 60, "The road ran south."};
    Case const cases[] = {
        {"selection kept", passage_page({heading, paragraph}, 12, 20), Passage{12, 20, true}},
        {"selection made backwards kept", passage_page({paragraph}, 20, 12), Passage{20, 12, true}},
        {"a caret alone is no selection", passage_page({heading, paragraph}, 15, 15), Passage{10, 60, false}},
        {"paragraph after a heading", passage_page({heading, paragraph}), Passage{10, 60, false}},
        {"only headings: the first with text",
         passage_page({{"b0", "heading", 1, 2, "  "}, heading, {"b2", "heading", 10, 20, "Two"}}), Passage{1, 9, false}},
        {"kind compared exactly", passage_page({{"b0", "Paragraph", 1, 5, "Odd"}, {"b1", "paragraph", 6, 9, "Even"}}),
         Passage{6, 9, false}},
        {"white space only never chosen",
         passage_page({{"b0", "paragraph", 1, 5, " \t\n "}, {"b1", "paragraph", 6, 9, "Word"}}), Passage{6, 9, false}},
        {"an empty or reversed range never chosen",
         passage_page({{"b0", "paragraph", 5, 5, "Lost"}, {"b1", "paragraph", 9, 6, "Lost"}, {"b2", "list", 10, 12, "Kept"}}),
         Passage{10, 12, false}},
        {"cut at 400 positions", passage_page({{"b0", "paragraph", 3, 1000, "Long"}}), Passage{3, 403, false}},
        {"exactly 400 whole", passage_page({{"b0", "paragraph", 3, 403, "Even"}}), Passage{3, 403, false}},
        {"no wrap at the top of the positions", passage_page({{"b0", "paragraph", top - 10, top, "End"}}),
         Passage{top - 10, top, false}},
        {"no wrap on a long block at the top", passage_page({{"b0", "paragraph", top - 1000, top, "End"}}),
         Passage{top - 1000, top - 600, false}},
        {"no block with text", passage_page({{"b0", "paragraph", 1, 4, ""}, {"b1", "heading", 5, 9, "\n"}}), std::nullopt},
        {"an empty page", passage_page({}), std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(choose_passage(c.page), c.passage) << c.what;
    }
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
