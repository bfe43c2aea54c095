// Copying slices and pasting slices and blocks.

#include "editor/commands/clipboard.h"

#include <gtest/gtest.h>

#include "document/step.h"
#include "editor/tests/outcome.h"

namespace clipboard_test {
namespace {

using namespace editor::commands;
using document::Node;
using editor::notation::outcome;
using editor::notation::parse;
using editor::notation::print;

// The notation is read as a whole document and its top-level nodes are taken, so two paragraphs
// written side by side give two blocks.
std::vector<Node> blocks_of(std::string_view notation)
{
    return editor::notation::doc(notation).root()->children().to_vector();
}

TEST(CopiedSlice, ItemsOfOneListCarryTheirList)
{
    // The selection starts inside the first item and ends inside the second, so the nearest node
    // holding both ends is the list itself. A plain slice holds the two items without it;
    // copied_slice puts the list back around them, which makes the slice one level more open at
    // either end.
    auto page = parse("<ol start=3><li><p>a[b</p></li><li><p>c]d</p></li></ol>");
    auto slice = clipboard::copied_slice(page.doc, page.anchor, page.head);
    ASSERT_TRUE(slice);
    auto plain = document::replace::slice(page.doc, page.anchor, page.head);
    ASSERT_TRUE(plain);
    ASSERT_EQ(slice->content().count(), 1u);
    // The list keeps its start number although its first item is cut, and the unselected "a" and
    // "d" are gone.
    EXPECT_EQ(print(slice->content()[0]), "<ol start=3><li><p>b</p></li><li><p>c</p></li></ol>");
    EXPECT_EQ(slice->open_start(), plain->open_start() + 1);
    EXPECT_EQ(slice->open_end(), plain->open_end() + 1);

    auto inside = parse("<ul><li><p>a[b]c</p></li></ul>");
    auto cut = clipboard::copied_slice(inside.doc, inside.anchor, inside.head);
    ASSERT_TRUE(cut);
    // A selection within one paragraph of one item needs no list around it, so both ways of
    // slicing must agree exactly.
    EXPECT_EQ(*cut, *document::replace::slice(inside.doc, inside.anchor, inside.head));
}

TEST(PasteBlocks, StandBesideOrSplitTheTextblock)
{
    struct Case {
        std::string_view before;
        std::string_view blocks;
        std::string_view expected;
    };
    // The caret's place decides where the blocks go: an empty paragraph is replaced, a caret at
    // the start or end puts them before or after, and one in the middle splits the textblock, both
    // halves keeping its type. A selection is deleted first. The caret ends in the last pasted
    // text, or behind a final rule, which has none. A code block refuses.
    Case const cases[] = {
        {"<p>|</p>", "<p>x</p><p>y</p>", "<p>x</p><p>y|</p>"},
        {"<p>|ab</p>", "<p>x</p>", "<p>x|</p><p>ab</p>"},
        {"<p>ab|</p>", "<p>x</p>", "<p>ab</p><p>x|</p>"},
        {"<h2>a|b</h2>", "<p>x</p>", "<h2>a</h2><p>x|</p><h2>b</h2>"},
        {"<p>a|b</p>", "<p>x</p><hr>", "<p>a</p><p>x</p><hr>|<p>b</p>"},
        {"<p>a|b</p>", "<blockquote><p>q</p></blockquote>", "<p>a</p><blockquote><p>q|</p></blockquote><p>b</p>"},
        {"<p>a[b</p><p>c]d</p>", "<p>x</p>", "<p>a</p><p>x|</p><p>d</p>"},
        {"<pre>a|b</pre>", "<p>x</p>", "nothing"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        auto blocks = blocks_of(c.blocks);
        EXPECT_EQ(outcome(clipboard::paste_blocks(page.doc, page.anchor, page.head, blocks)), c.expected) << c.before;
    }
}

TEST(InsertSlice, FallsBackToWholeBlocksOrNothing)
{
    // A slice of a whole list fits nowhere inside a paragraph's text, but is made of whole blocks.
    auto page = parse("<p>a|b</p>");
    document::Transaction transaction(page.doc);
    document::Slice const list(blocks_of("<ul><li><p>x</p></li></ul>"), 0, 0);
    // The outer result reports an error and the inner one whether anything went in. A refusal is
    // therefore a good outer result around an empty inner one, as in the loose item below.
    auto caret = clipboard::insert_slice(transaction, page.anchor, list);
    ASSERT_TRUE(caret && *caret);
    EXPECT_EQ(print(transaction.doc(), **caret), "<p>a</p><ul><li><p>x|</p></li></ul><p>b</p>");

    // Loose list items are not blocks: nothing is pasted and the transaction is unchanged.
    document::Transaction untouched(page.doc);
    auto item = editor::notation::doc("<ul><li><p>x</p></li></ul>").root()->child(0)->child(0);
    auto none = clipboard::insert_slice(untouched, page.anchor, document::Slice({item}, 0, 0));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_TRUE(untouched.steps().empty());

    auto code = parse("<pre>a|b</pre>");
    document::Transaction in_code(code.doc);
    auto text = clipboard::insert_slice(in_code, code.anchor, document::Slice({Node::text_node("x")}, 0, 0));
    ASSERT_TRUE(text);
    EXPECT_FALSE(*text);

    // The earlier transactions worked on their own copies of the state, so page.doc is still the
    // parsed page and its anchor still lies between "a" and "b".
    document::Transaction fits(page.doc);
    auto inline_slice = clipboard::insert_slice(fits, page.anchor, document::Slice({Node::text_node("xy")}, 0, 0));
    ASSERT_TRUE(inline_slice && *inline_slice);
    EXPECT_EQ(print(fits.doc(), **inline_slice), "<p>axy|b</p>");
}

TEST(InsertSlice, NeverInsertsTheCutOffPartsOfAnOpenSliceWhole)
{
    // An item whose paragraph was cut away, at the open start of a copied slice: joining it fails
    // here, and inserted whole it would make a page that cannot be read back.
    auto source = editor::notation::doc("<ol><li><p>x</p><h2>b</h2></li></ol>");
    Node const item = source.root()->child(0)->child(0);
    // The list keeps one item, and that item keeps just child 1, the heading. Open start 2 in the
    // slice below counts the list and the item as cut off, while the heading is whole.
    Node const partial = Node::scaffold(source.root()->child(0), {Node::scaffold(item, {item->child(1)})});
    auto page = parse("<blockquote><p>a|b</p></blockquote>");
    document::Transaction transaction(page.doc);
    auto caret = clipboard::insert_slice(transaction, page.anchor, document::Slice({partial}, 2, 0));
    ASSERT_TRUE(caret);
    EXPECT_FALSE(*caret);
    EXPECT_TRUE(transaction.steps().empty());
}

TEST(SliceText, JoinsTextWithoutSeparators)
{
    std::string out;
    // Neither the line break between "c" and "d" nor the border between the two paragraphs leaves
    // a character in the result.
    auto blocks = blocks_of("<p>ab</p><p>c<br>d</p>");
    editor::paste::slice_text::collect(blocks, out);
    EXPECT_EQ(out, "abcd");
}

}  // namespace
}  // namespace clipboard_test
