// The Caret recipe's reading of the page and the menu: the paragraph whose end the caret goes to,
// and the label normalising by which a guidance's variant finds its continuation.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "workspace/vael/guidance/demonstration/recipes/continuation.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {
namespace {

// Each row pairs a raw label with the name expected from it, and the rows share nothing, so a new
// case is one more line in the table.
TEST(CaretLabelTest, LettersStayLowerCasedAndEachRunOfOthersIsOneUnderscore)
{
    struct Case {
        std::string_view label;
        std::string_view named;
    };
    // Two rows depend on how they are spelled. The one with a NUL byte gives its length, because a
    // view made from a plain literal would end at the NUL and lose the b. The last is split in two
    // literals, because a hex escape takes every hex digit after it and would swallow the a.
    Case const cases[] = {
        {"Continue scene", "continue_scene"},
        {"CONTINUE Scene", "continue_scene"},
        {"Continue  scene", "continue_scene"},
        {"Continue-scene", "continue_scene"},
        {"Continue scene.", "continue_scene"},
        {"Continue scene 2", "continue_scene"},
        {"  Start dialogue!", "start_dialogue"},
        {"Scene2go", "scene_go"},
        // A non-ASCII letter is a separator too, whole, however many bytes it takes.
        {"Caf\u00e9 scene", "caf_scene"},
        {"\u00c9t\u00e9", "t"},
        {"", ""},
        {"123 \u2026 !", ""},
        {std::string_view("a\0b", 3), "a_b"},
        {"\xff\xfe" "a", "a"},
    };
    for (auto const& c : cases) {
        // A mismatch prints the label and the loop goes on, so one run reports all failing rows.
        EXPECT_EQ(normalised(c.label), c.named) << c.label;
    }
}

// Block values are id, kind, from, to and text in that order. In the empty range row the four-word
// block spans 8 to 8 and is skipped, so the two-character "Hi" wins through the fallback and gives
// 12.
TEST(CaretParagraphTest, TheCaretGoesToTheEndOfTheFirstParagraphOfMoreThanTwoWords)
{
    using api::vael::context::Block;
    struct Case {
        std::string_view what;
        std::vector<Block> blocks;
        std::optional<std::uint32_t> end;
    };
    Case const cases[] = {
        {"two words, then five", {{"a", "paragraph", 0, 10, "Salt road"}, {"b", "paragraph", 11, 40, "The harbour woke before dawn"}}, 40},
        {"one paragraph of two words", {{"a", "paragraph", 0, 10, "Salt road"}}, 10},
        {"blank first, then two words", {{"a", "paragraph", 0, 4, "  \t "}, {"b", "heading", 5, 14, "Chapter One"}}, 14},
        {"three words spread by spaces", {{"a", "paragraph", 0, 9, "a"}, {"b", "paragraph", 10, 30, "  one\ttwo \n three "}}, 30},
        {"text in an empty range is not usable", {{"a", "paragraph", 8, 8, "Ghost words here now"}, {"b", "paragraph", 9, 12, "Hi"}}, 12},
        {"an empty page", {{"a", "paragraph", 0, 1, ""}}, std::nullopt},
        {"no blocks", {}, std::nullopt},
    };
    for (auto const& c : cases) {
        api::vael::context::Document document;
        document.blocks = c.blocks;
        EXPECT_EQ(paragraph_end(document), c.end) << c.what;
    }
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration::recipes::caret
