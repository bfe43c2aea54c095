// Stepping the caret by whole characters.

#include "editor/movement.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace {

using editor::blocks::Block;
using editor::notation::parse;
using editor::notation::print;

// The editor's flattened blocks of a page.
std::vector<Block> blocks_of(document::Document const& doc)
{
    // The update walks the page from its root. The list is then moved out, as the local object
    // ends here.
    editor::blocks::Blocks blocks;
    blocks.update(doc.root());
    return std::move(blocks.blocks);
}

TEST(Movement, StepsByWholeCharactersAndPassesOverRules)
{
    struct Case {
        std::string_view before;
        bool right;
        std::string_view expected;
    };
    // Positions count a tag as one and text in UTF-16 units. In the third case the caret goes from
    // 3 to 6, over the paragraph's end, the rule and the next paragraph's start. The flag takes 4
    // units and the family 8, yet each is a single step.
    Case const cases[] = {
        {"<p>a|b</p>", true, "<p>ab|</p>"},
        {"<p>a|b</p>", false, "<p>|ab</p>"},
        {"<p>ab|</p><hr><p>cd</p>", true, "<p>ab</p><hr><p>|cd</p>"},
        {"<p>ab</p><hr><p>|cd</p>", false, "<p>ab|</p><hr><p>cd</p>"},
        {"<p>ab|</p>", true, "<p>ab|</p>"},      // the end of the last block
        {"<p>|ab</p>", false, "<p>|ab</p>"},     // the start of the first
        {"<p>|🇫🇷x</p>", true, "<p>🇫🇷|x</p>"},  // a flag is one character
        {"<p>👨‍👩‍👧|</p>", false, "<p>|👨‍👩‍👧</p>"},  // so is a family
        {"<p>|e\u0301x</p>", true, "<p>e\u0301|x</p>"},
        {"<blockquote><p>a|</p></blockquote><ul><li><p>b</p></li></ul>", true,
         "<blockquote><p>a</p></blockquote><ul><li><p>|b</p></li></ul>"},
        {"<p>a|<br>b</p>", true, "<p>a<br>|b</p>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        std::vector<Block> const blocks = blocks_of(page.doc);
        auto const moved = c.right ? editor::movement::next_character(blocks, page.anchor)
                                   : editor::movement::previous_character(blocks, page.anchor);
        // Only the anchor is passed, so the result prints as a caret.
        EXPECT_EQ(print(page.doc, moved), c.expected) << c.before;
    }
}

TEST(Movement, APositionInsideASurrogatePairOrOffTheBlocksStays)
{
    // The emoji takes positions 1 to 3, "x" ends at 4 and the paragraph at 5, which is where the
    // rule stands.
    auto page = parse("<p>😀x</p><hr>");
    std::vector<Block> const blocks = blocks_of(page.doc);
    EXPECT_EQ(editor::movement::next_character(blocks, 2), 2u);  // between the halves of 😀
    // Position 2 is no character boundary, so neither direction may guess one: both return it
    // unchanged.
    EXPECT_EQ(editor::movement::previous_character(blocks, 2), 2u);
    EXPECT_EQ(editor::movement::next_character(blocks, 5), 5u);  // the rule
    // With no blocks at all, the position comes back as it was given.
    EXPECT_EQ(editor::movement::next_character({}, 3), 3u);
}

}  // namespace
