// The block range, lifting and retyping.

#include "editor/commands/block_range.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/commands/lift.h"
#include "editor/commands/structure.h"
#include "editor/tests/notation.h"

namespace {

using namespace editor::commands;
using document::Node;
using document::NodeKind;
using editor::notation::parse;
using editor::notation::print;

std::string after(Edit const& edit) { return print(edit.transaction.doc(), edit.anchor, edit.head); }

std::vector<block_range::Touched> touched(std::string_view notation)
{
    auto page = parse(notation);
    std::vector<block_range::Touched> out;
    block_range::collect_touched(page.doc.root(), 0, page.anchor, page.head, out);
    return out;
}

TEST(BlockRange, TouchedTextblocks)
{
    EXPECT_EQ(touched("<p>|ab</p>").size(), 1u);  // a caret at the content's start
    EXPECT_EQ(touched("<p>ab|</p>").size(), 1u);
    EXPECT_EQ(touched("<p>ab</p>|<p>cd</p>").size(), 0u);  // a caret on the boundary touches none
    EXPECT_EQ(touched("<p>ab</p><hr>|").size(), 0u);

    auto both = touched("<blockquote><p>a[b</p><p>c</p></blockquote><p>d]e</p>");
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].parent_kind.type(), NodeKind::Type::Blockquote);
    EXPECT_EQ(both[0].index, 0u);
    EXPECT_EQ(both[0].pos, 1u);
    EXPECT_EQ(both[2].parent_kind.type(), NodeKind::Type::Doc);
    EXPECT_EQ(both[2].index, 1u);
}

// A page long enough for its list of paragraphs to be indexed: the blocks found are those of the
// range, at their own index and place, however far into the page it lies.
TEST(BlockRange, TouchedTextblocksOfALongPage)
{
    auto page = [](std::string_view seventieth, std::string_view between) {
        std::string notation;
        for (int i = 0; i < 100; ++i) {
            notation += i == 70 ? std::string(seventieth) : "<p>ab</p>";
            if (i == 70) {
                notation += between;
            }
        }
        return notation;
    };
    auto across = touched(page("<p>a[b</p>", "<p>c]d</p>"));
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[0].index, 70u);
    EXPECT_EQ(across[0].pos, 70u * 4u);
    EXPECT_EQ(across[1].index, 71u);
    EXPECT_EQ(across[1].pos, 71u * 4u);
    EXPECT_EQ(touched(page("<p>ab</p>", "|")).size(), 0u);  // a caret on a boundary touches none
    auto caret = touched(page("<p>a|b</p>", ""));
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_EQ(caret[0].index, 70u);
}

TEST(BlockRange, RebuildKeepsTheSelectionInTheMatchingTextblock)
{
    // A quote rebuilt into its paragraphs: 3 units into the second paragraph stays 3 units in; a
    // position after the range moves by the size difference, one before it stays.
    struct Case {
        std::string_view before;
        std::string_view expected;
    };
    Case const cases[] = {
        {"<blockquote><p>ab</p><p>cde|f</p></blockquote><p>xy</p>", "<p>ab</p><p>cde|f</p><p>xy</p>"},
        {"<blockquote><p>ab</p><p>cdef</p></blockquote><p>x[y]</p>", "<p>ab</p><p>cdef</p><p>x[y]</p>"},
        {"<p>a[b</p><blockquote><p>cd]</p></blockquote>", "<p>a[b</p><p>cd]</p>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        std::size_t const index = page.doc.root()->child(0)->is(NodeKind::Type::Blockquote) ? 0 : 1;
        Node const quote = page.doc.root()->child(index);
        document::Position const from = index == 0 ? 0 : page.doc.root()->child(0)->size();
        Node const old[] = {quote};
        auto edit = block_range::rebuild(page.doc, from, old, quote->children().to_vector(), page.anchor, page.head);
        ASSERT_TRUE(edit);
        EXPECT_EQ(after(*edit), c.expected) << c.before;
        EXPECT_EQ(edit->history_kind, HistoryKind::Standalone);
    }
}

TEST(Structure, RetypingToAndFromCode)
{
    auto doc = editor::notation::doc("<p><b>ab</b><br>c</p>");
    auto code = structure::retyped(doc.root()->child(0), NodeKind::code_block());
    ASSERT_TRUE(code);
    EXPECT_EQ(print(*code), "<pre>ab\nc</pre>");
    auto back = structure::retyped(*code, NodeKind::paragraph());
    ASSERT_TRUE(back);
    EXPECT_EQ(print(*back), "<p>ab<br>c</p>");
    auto kept = structure::retyped(doc.root()->child(0), NodeKind::heading(document::TextAlign::Center, 2));
    ASSERT_TRUE(kept);
    EXPECT_EQ(print(*kept), "<h2 center><b>ab</b><br>c</h2>");
}

TEST(Lift, TakesATextblockOutOfItsContainers)
{
    struct Case {
        std::string_view before;
        std::size_t depth;
        std::string_view expected;
    };
    Case const cases[] = {
        {"<blockquote><p>a</p><p>b|</p><p>c</p></blockquote>", 0,
         "<blockquote><p>a</p></blockquote><p>b|</p><blockquote><p>c</p></blockquote>"},
        {"<ul><li><p>a</p></li><li><p>|b</p><ul><li><p>n</p></li></ul></li><li><p>c</p></li></ul>", 0,
         "<ul><li><p>a</p></li></ul><p>|b</p><ul><li><p>n</p></li></ul><ul><li><p>c</p></li></ul>"},
        // The only paragraph of an item with a nested list goes out with the list.
        {"<ul><li><p>b|</p><ul><li><p>n</p></li></ul></li></ul>", 0, "<p>b|</p><ul><li><p>n</p></li></ul>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        auto edit = lift::lift_textblock(page.doc, page.anchor, c.depth, page.anchor, page.head);
        ASSERT_TRUE(edit) << c.before << ": " << edit.error().message();
        EXPECT_EQ(after(*edit), c.expected) << c.before;
    }
}

}  // namespace
