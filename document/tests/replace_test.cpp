// Replacing and deleting ranges.

#include <gtest/gtest.h>

#include "document/delete.h"
#include "document/replace.h"
#include "document/step.h"
#include "document/tests/builders.h"

namespace document {
namespace {

using namespace testing;

// Exercises cutting slices, replacing ranges and joining nodes on small documents whose results
// can be worked out by hand. This helper applies one replacement and returns either the resulting
// tree or the error message as text, which lets a single table hold successes and refusals side by
// side. The remaining tests check that a replacement reuses the nodes it does not touch and how
// two nodes join at a deletion's ends.
std::string applied(Document const& d, Position from, Position to, Slice const& slice)
{
    auto const result = d.apply(Step::replace(from, to, slice));
    return result ? show(*result) : result.error().message();
}

TEST(Slice, CutsBetweenTwoPositions)
{
    Document const hello = doc(p("Hello"));
    auto const el = replace::slice(hello, 2, 4).value();
    EXPECT_EQ(el.content().count(), 1u);
    EXPECT_EQ(el.content()[0]->text(), "el");
    EXPECT_EQ(el.open_start(), 0u);
    EXPECT_EQ(el.open_end(), 0u);
    EXPECT_EQ(replace::slice(hello, 1, 1).value(), Slice());
    // An empty range inside text is the empty slice, never an empty text node.
    EXPECT_EQ(replace::slice(hello, 3, 3).value(), Slice());
    EXPECT_EQ(replace::slice(hello, 4, 2).error().message(), "range starts at 4 after it ends at 2");

    // The range takes "b", the end of one paragraph, the start of the next and "c". Both
    // paragraphs are cut, so each side is open by 1, and the size leaves out those open edges: two
    // paragraphs of 3 make 6, less 1 and 1, gives 4.
    auto const across = replace::slice(doc(p("ab"), p("cd")), 2, 6).value();
    EXPECT_EQ(show(across.content()[0]), R"(paragraph("b"))");
    EXPECT_EQ(show(across.content()[1]), R"(paragraph("c"))");
    EXPECT_EQ(across.open_start(), 1u);
    EXPECT_EQ(across.open_end(), 1u);
    EXPECT_EQ(across.size(), 4u);
}

TEST(Replace, TableOfReplacements)
{
    Node const ab = p("ab");
    Node const cd = p("cd");
    Slice const x({t("X")}, 0, 0);
    struct Case {
        char const* name;
        Document document;
        Position from;
        Position to;
        Slice slice;
        char const* expected;
    };
    // With ab and cd the paragraphs span 0 to 4 and 4 to 8, so 2 to 6 removes "b" and "c". The
    // left node keeps its kind in a join, so bold text joined onto code is refused. Depths fit
    // when each end's depth less the slice's open depth on that side is equal: Slice({p("x")}, 1,
    // 0) leaves 0 on the left and 1 on the right and is refused, as is deleting from a paragraph
    // at depth 1 into a list item's paragraph at depth 3.
    std::vector<Case> const cases{
        {"insert text", doc(ab), 2, 2, x, R"(doc(paragraph("aXb")))"},
        {"join two paragraphs", doc(ab, cd), 2, 6, Slice(), R"(doc(paragraph("ad")))"},
        {"heading keeps its kind", doc(h(2, "ab"), cd), 2, 6, Slice(), R"(doc(heading("ad")))"},
        {"paragraph then code", doc(ab, code("cd")), 2, 6, Slice(), R"(doc(paragraph("ad")))"},
        {"code then bold paragraph", doc(code("ab"), p("c", bold("d"))), 2, 6, Slice(), "invalid content for codeBlock"},
        {"delete into a list item", doc(ab, ul(li(p("cd")))), 2, 8, Slice(),
         "the slice's open depths do not fit the replaced range"},
        {"blockquote onto a list", doc(quote(p("a"), p("b")), ul(li(p("c")), li(p("d")))), 4, 14, Slice(),
         "cannot join bulletList onto blockquote"},
        {"slice too deep", doc(ab), 0, 0, Slice({p("x")}, 2, 0), "the slice is deeper than the position it is inserted at"},
        {"depths do not fit", doc(ab, cd), 2, 6, Slice({p("x")}, 1, 0),
         "the slice's open depths do not fit the replaced range"},
        {"open slice joins both ends", doc(ab, cd), 2, 6, Slice({p("X"), p("Y")}, 1, 1),
         R"(doc(paragraph("aX"), paragraph("Yd")))"},
        {"paste paragraphs inside text", doc(ab), 2, 2, Slice({p("X"), p("Y")}, 1, 1),
         R"(doc(paragraph("aX"), paragraph("Yb")))"},
        {"insert a block between blocks", doc(ab, cd), 4, 4, Slice({hr()}, 0, 0),
         R"(doc(paragraph("ab"), horizontalRule, paragraph("cd")))"},
        {"a rule inside a paragraph", doc(ab), 2, 2, Slice({hr()}, 0, 0), "invalid content for paragraph"},
        {"an open chain shallower than its depth", doc(ab), 2, 2, Slice({t("x")}, 1, 1),
         "the slice's open depths do not fit the replaced range"},
        {"replace the whole content", doc(ab, cd), 0, 8, Slice({p("z")}, 0, 0), R"(doc(paragraph("z")))"},
    };
    for (Case const& c : cases) {
        // The case name is printed on failure, since the compared strings alone do not tell which
        // row failed.
        EXPECT_EQ(applied(c.document, c.from, c.to, c.slice), c.expected) << c.name;
    }
}

TEST(Replace, SharesEveryUntouchedNodeAndMergesText)
{
    Document const d = doc(p("one"), p("two"), p("three"));
    // "two" starts at 6, so 7 is just after its "t". The paragraphs on either side must be the
    // same nodes as before, not equal copies, and the typed text must merge into a single node.
    Document const typed = d.apply(Step::replace(7, 7, Slice({t("X")}, 0, 0))).value();
    EXPECT_TRUE(typed.root()->child(0).same(d.root()->child(0)));
    EXPECT_TRUE(typed.root()->child(2).same(d.root()->child(2)));
    EXPECT_EQ(show(typed.root()->child(1)), R"(paragraph("tXwo"))");
    EXPECT_EQ(show(d), R"(doc(paragraph("one"), paragraph("two"), paragraph("three")))");
}

TEST(Delete, JoinsNodesCutAtTheEndsOfARange)
{
    auto show_all = [](auto const& result) {
        if (!result) {
            return result.error().message();
        }
        std::string out;
        for (Node const& node : *result) {
            // The separating space shows whether the join gave one node or two.
            out += (out.empty() ? "" : " ") + show(node);
        }
        return out;
    };
    // Only the touching textblocks merge. A paragraph joined onto a list item extends the item's
    // last paragraph. Joining a quote onto a paragraph pulls out the quote's first paragraph and
    // leaves the rest as a second node, while two quotes become one.
    EXPECT_EQ(show_all(deletion::join(p("ab"), p("cd"))), R"(paragraph("abcd"))");
    EXPECT_EQ(show_all(deletion::join(li(p("x"), p("ab")), p("cd"))), R"(listItem(paragraph("x"), paragraph("abcd")))");
    EXPECT_EQ(show_all(deletion::join(p("ab"), quote(p("cd"), p("ef")))),
              R"(paragraph("abcd") blockquote(paragraph("ef")))");
    EXPECT_EQ(show_all(deletion::join(quote(p("ab")), quote(p("cd"), p("ef")))),
              R"(blockquote(paragraph("abcd"), paragraph("ef")))");
}

}  // namespace
}  // namespace document
