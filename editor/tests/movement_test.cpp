#include "editor/movement.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace {

using editor::blocks::Block;
using editor::blocks::BlockKind;
using editor::notation::parse;
using editor::notation::print;

// The editor's laid-out blocks of a page, as its view would build them.
void collect(document::Node const& node, document::Position content_start, std::vector<Block>& out)
{
    document::Position pos = content_start;
    for (document::Node const& child : node->children()) {
        if (child->is_textblock()) {
            std::string text;
            for (document::Node const& inline_node : child->children()) {
                text += inline_node->is_text() ? inline_node->text() : std::string("\n");
            }
            BlockKind const kind = child->is(document::NodeKind::Type::CodeBlock) ? BlockKind::CodeBlock : BlockKind::Paragraph;
            out.push_back(Block{child, pos + 1, std::move(text), kind});
        } else if (child->is(document::NodeKind::Type::HorizontalRule)) {
            out.push_back(Block{child, pos, "", BlockKind::HorizontalRule});
        } else {
            collect(child, pos + 1, out);
        }
        pos += child->size();
    }
}

TEST(Movement, StepsByWholeCharactersAndPassesOverRules)
{
    struct Case {
        std::string_view before;
        bool right;
        std::string_view expected;
    };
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
        std::vector<Block> blocks;
        collect(page.doc.root(), 0, blocks);
        auto const moved = c.right ? editor::movement::next_character(blocks, page.anchor)
                                   : editor::movement::previous_character(blocks, page.anchor);
        EXPECT_EQ(print(page.doc, moved), c.expected) << c.before;
    }
}

TEST(Movement, APositionInsideASurrogatePairOrOffTheBlocksStays)
{
    auto page = parse("<p>😀x</p><hr>");
    std::vector<Block> blocks;
    collect(page.doc.root(), 0, blocks);
    EXPECT_EQ(editor::movement::next_character(blocks, 2), 2u);  // between the halves of 😀
    EXPECT_EQ(editor::movement::previous_character(blocks, 2), 2u);
    EXPECT_EQ(editor::movement::next_character(blocks, 5), 5u);  // the rule
    EXPECT_EQ(editor::movement::next_character({}, 3), 3u);
}

}  // namespace
