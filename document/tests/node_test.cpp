// Nodes: sizes, content rules, nesting and freeing.

#include <thread>

#include <gtest/gtest.h>

#include "document/node.h"
#include "document/tests/builders.h"

namespace document {
namespace {

using namespace testing;
using T = NodeKind::Type;

// Checks how nodes are built, measured, cut, merged, compared and freed. Node::element applies the
// content and depth rules and returns a result that may be an error, while Node::element_node
// builds without those checks, which lets tests make trees that the rules refuse. Sizes run
// through many of the checks: text counts its UTF-16 units, a leaf such as a rule counts 1, and
// other elements add 2 to their content. Nodes are shared handles, so same() tests for the
// identical node where == compares structure.
TEST(Node, TextSizesCountUtf16CodeUnitsAndEmptyTextIsAbsent)
{
    EXPECT_FALSE(Node::text(""));
    EXPECT_EQ(Node::text("a").value()->size(), 1u);
    EXPECT_EQ(Node::text("😀").value()->size(), 2u);
    EXPECT_EQ(Node::text("é€").value()->size(), 2u);
    // Ill-formed UTF-8 never reaches a text node.
    EXPECT_EQ(Node::text("a\xff").value()->text(), "a\uFFFD");
}

// One call of Node::element and its expected outcome. `marks` belong to the new node itself, not
// to its children.
struct ContentCase {
    char const* name;
    NodeKind kind;
    std::vector<Node> children;
    MarkSet marks;
    bool accepted;
};

TEST(Node, ElementChecksTheContentRules)
{
    MarkSet const bold_set = marks_of({Mark::bold()});
    // Bold sits on the paragraph itself, not on its text. A blockquote refuses such a child, but
    // accepts a plain paragraph whose text is bold.
    Node const marked_paragraph = Node::element_node(NodeKind::paragraph(), {t("x")}, bold_set);
    std::vector<ContentCase> const cases{
        {"empty doc", NodeKind::doc(), {}, {}, false},
        {"doc of a paragraph", NodeKind::doc(), {p()}, {}, true},
        {"doc of a list item", NodeKind::doc(), {li(p())}, {}, false},
        {"empty paragraph", NodeKind::paragraph(), {}, {}, true},
        {"paragraph with a bold text and a break", NodeKind::paragraph(), {bold("a"), br()}, {}, true},
        {"paragraph holding a paragraph", NodeKind::paragraph(), {p()}, {}, false},
        {"list item starting with a heading", NodeKind::list_item(), {h(1, "a")}, {}, false},
        {"list item with a paragraph and a list", NodeKind::list_item(), {p("a"), ul(li(p("b")))}, {}, true},
        {"empty list item", NodeKind::list_item(), {}, {}, false},
        {"code block of bold text", NodeKind::code_block(), {bold("k")}, {}, false},
        {"code block with a break", NodeKind::code_block(), {t("k"), br()}, {}, false},
        {"empty code block", NodeKind::code_block(), {}, {}, true},
        {"blockquote of a marked paragraph", NodeKind::blockquote(), {marked_paragraph}, {}, false},
        {"blockquote of a paragraph with marked text", NodeKind::blockquote(), {p(bold("x"))}, {}, true},
        {"text kind", NodeKind::text(), {}, {}, false},
        {"rule with a child", NodeKind::horizontal_rule(), {t("x")}, {}, false},
        {"bullet list of paragraphs", NodeKind::bullet_list(), {p()}, {}, false},
        {"ordered list of an item", NodeKind::ordered_list(1), {li(p())}, {}, true},
        // The node's own marks are not checked.
        {"paragraph carrying marks itself", NodeKind::paragraph(), {}, bold_set, true},
    };
    for (ContentCase const& c : cases) {
        auto const node = Node::element(c.kind, c.children, c.marks);
        EXPECT_EQ(node.has_value(), c.accepted) << c.name;
        if (!node) {
            // The message names the parent kind that was being built, not the child that broke the
            // rule.
            EXPECT_EQ(node.error().message(), fmt::format("invalid content for {}", c.kind.name())) << c.name;
        }
    }
    EXPECT_EQ(Node::element(NodeKind::horizontal_rule(), {})->get()->size(), 1u);
    EXPECT_EQ(Node::element(NodeKind::paragraph(), {})->get()->size(), 2u);
}

TEST(Node, NestingBeyondTheStoredFormsLimitIsRefused)
{
    Node inner = p("deep");
    // The loop stops one level short of the limit, leaving room for exactly one more node on top.
    while (inner->height() < max_node_depth - 1) {
        inner = Node::element(NodeKind::blockquote(), {inner}).value();
    }
    EXPECT_EQ(inner->height(), max_node_depth - 1);
    EXPECT_TRUE(Node::element(NodeKind::doc(), {inner}));
    // This quote reaches the limit without passing it, so building it succeeds; only the doc
    // placed above it goes one level too far.
    auto const too_deep = Node::element(NodeKind::blockquote(), {inner});
    ASSERT_TRUE(too_deep);
    EXPECT_FALSE(Node::element(NodeKind::doc(), {*too_deep}));
}

TEST(Node, DeepTreesAreFreedWithoutRecursion)
{
    // Far deeper than any stack would allow one frame per level, and than the height counts.
    Node inner = p("x");
    for (int i = 0; i < 200000; ++i) {
        // Node::element would fail at the depth limit, so the chain is built unchecked.
        inner = Node::element_node(NodeKind::blockquote(), {inner});
    }
    // The paragraph has size 1 + 2 = 3 and each quote adds 2, giving 400003.
    EXPECT_EQ(inner->size(), 3u + 2u * 200000u);
    EXPECT_FALSE(Node::element(NodeKind::doc(), {inner}));
    // Swapping a child into an existing node is held to the same depth limit as building a new
    // one.
    EXPECT_FALSE(Node::with_child(Document::empty().root(), 0, inner));
}

// Nodes made while blocks are alive are placed in them, and must live on as any other node does:
// after the blocks are gone, held by another thread, and freed there.
TEST(Node, NodesPlacedInBlocksOutliveThemOnAnyThread)
{
    // Declared outside the inner scope, so the nodes are still held after both NodeBlocks objects
    // are destroyed.
    std::vector<Node> paragraphs;
    {
        NodeBlocks const blocks(4 << 10);
        for (int i = 0; i < 200; ++i) {
            // Lengths run from 1 to 40 and repeat. Over 200 paragraphs the words alone come to 5 *
            // 820 = 4100 bytes, more than the 4 << 10 = 4096 given above.
            std::string const words(static_cast<std::size_t>(i % 40 + 1), 'w');
            paragraphs.push_back(p(t(words), t("!", marks_of({Mark::bold()}))));
        }
        // A text too long for a block has an allocation of its own.
        paragraphs.push_back(p(t(std::string(20000, 'l'))));
        // Nested blocks give the outer ones back when they end.
        NodeBlocks const inner(4 << 10);
        paragraphs.push_back(p(t("inner")));
    }
    paragraphs.push_back(p(t("after")));
    // The vector is copied, not moved, because its handles are needed again below. Indexes 0 to
    // 199 are the short paragraphs, 200 the long text, 201 "inner" and 202 "after".
    Node doc = Node::element(NodeKind::doc(), paragraphs).value();
    // Every tenth paragraph is held beside the page: the blocks stay while one of their nodes does.
    std::vector<Node> kept;
    for (std::size_t i = 0; i < paragraphs.size(); i += 10) {
        kept.push_back(paragraphs[i]);
    }
    // From here on, the page and `kept` are the only holders of these nodes.
    paragraphs.clear();
    EXPECT_EQ(show(doc->child(202)), R"(paragraph("after"))");
    // Moving the page into the lambda gives the thread the last handle to it, so assigning a new
    // node to `page` releases the tree there. join() comes before the checks that follow, so the
    // two threads never touch the nodes at the same time.
    std::thread([page = std::move(doc)]() mutable {
        EXPECT_EQ(page->child(200)->child(0)->text().size(), 20000u);
        EXPECT_EQ(page->child(201)->child(0)->text(), "inner");
        page = Node::empty_paragraph();
    }).join();
    // kept[3] is paragraph 30, whose text has 30 % 40 + 1 = 31 letters.
    EXPECT_EQ(kept[3]->child(0)->text(), std::string(31, 'w'));
    EXPECT_EQ(show(kept[3]->child(1)), R"("!"[bold])");
    std::thread([held = std::move(kept)]() mutable { held.clear(); }).join();
}

TEST(Node, CutKeepsWholeNodesAndRefusesSplitCharacters)
{
    Node const text = t("a😀b");
    ASSERT_EQ(text->size(), 4u);
    // Offsets count UTF-16 units: "a" covers 0 to 1, the emoji 1 to 3 and "b" 3 to 4. A cut ending
    // at 2 would split the emoji's surrogate pair, so it fails.
    EXPECT_FALSE(text.cut(1, 2));
    EXPECT_EQ(text.cut(1, 3).value()->text(), "😀");
    // A cut over the full range hands back the same node instead of a copy.
    EXPECT_TRUE(text.cut(0, 4).value().same(text));
    EXPECT_FALSE(text.cut(0, 5));
    EXPECT_FALSE(text.cut(3, 1));

    Node const paragraph = p(bold("ab"), bold("cd"));
    // The range crosses the border between the two texts and takes one letter from each. The
    // pieces stay separate although their marks are equal, since cutting does not merge.
    auto const children = cut_children(paragraph->children(), 1, 3).value();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->text(), "b");
    EXPECT_EQ(children[1]->text(), "c");
    EXPECT_TRUE(paragraph.cut(0, 4).value().same(paragraph));

    Node const item = li(p("ab"), p("cd"));
    Node const kept = item->child(1);
    // Each paragraph has size 4, so offset 3 lies after "ab" but still inside the first paragraph,
    // which therefore stays as an empty one. The second is covered whole and is shared, not
    // rebuilt.
    auto const tail = item.cut(3, 8).value();
    EXPECT_EQ(show(tail), R"(listItem(paragraph, paragraph("cd")))");
    EXPECT_TRUE(tail->child(1).same(kept));
}

TEST(Node, PushMergingTextJoinsOnlyNeighboursWithEqualMarks)
{
    std::vector<Node> list{bold("ab")};
    push_merging_text(list, bold("cd"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->text(), "abcd");

    list = {bold("ab")};
    push_merging_text(list, italic("cd"));
    EXPECT_EQ(list.size(), 2u);

    list = {t("ab"), br()};
    // Only the last node of the list is considered for joining, so the break keeps the two texts
    // apart.
    push_merging_text(list, t("cd"));
    EXPECT_EQ(list.size(), 3u);

    list = {t("ab")};
    // The count stays 1 although the marks differ: a text with nothing in it is dropped instead of
    // appended.
    push_merging_text(list, Node::text_node("", marks_of({Mark::bold()})));
    EXPECT_EQ(list.size(), 1u);
}

TEST(Node, CompatibleContent)
{
    struct Case {
        NodeKind a;
        NodeKind b;
        bool compatible;
    };
    // The answer follows what two kinds may hold: heading and code block both take text,
    // blockquote and list item both take blocks, and the two list kinds both take items. Two
    // leaves are compatible with each other, but a leaf and a paragraph are not.
    std::vector<Case> const cases{
        {NodeKind::heading(TextAlign::Left, 1), NodeKind::code_block(), true},
        {NodeKind::blockquote(), NodeKind::list_item(), true},
        {NodeKind::paragraph(), NodeKind::blockquote(), false},
        {NodeKind::bullet_list(), NodeKind::ordered_list(3), true},
        {NodeKind::bullet_list(), NodeKind::blockquote(), false},
        {NodeKind::doc(), NodeKind::blockquote(), true},
        {NodeKind::horizontal_rule(), NodeKind::hard_break(), true},
        {NodeKind::horizontal_rule(), NodeKind::paragraph(), false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(NodeKind::compatible_content(c.a, c.b), c.compatible) << c.a.name() << " " << c.b.name();
        // Asked again with the kinds swapped, since the relation must be symmetric.
        EXPECT_EQ(NodeKind::compatible_content(c.b, c.a), c.compatible) << c.b.name() << " " << c.a.name();
    }
}

TEST(Node, EqualityIsStructuralAndOrderedListStartsAreClamped)
{
    EXPECT_EQ(p("ab"), p("ab"));
    EXPECT_NE(p("ab"), p(bold("ab")));
    EXPECT_NE(Node::element_node(NodeKind::paragraph(TextAlign::Center), {}), p());
    // A language that is set differs from an absent one, just as a different alignment makes two
    // empty paragraphs unequal.
    EXPECT_NE(Node::element_node(NodeKind::code_block(std::string()), {}), code());
    // Starts are limited at both ends, while a small negative start such as -3 is kept.
    EXPECT_EQ(NodeKind::ordered_list(INT64_MAX).start(), max_list_start);
    EXPECT_EQ(NodeKind::ordered_list(INT64_MIN).start(), -max_list_start);
    EXPECT_EQ(NodeKind::ordered_list(-3).start(), -3);
    // An empty document holds one empty paragraph of size 2; the doc's own boundaries are not
    // counted.
    EXPECT_EQ(Document::empty().content_size(), 2u);
}

}  // namespace
}  // namespace document
