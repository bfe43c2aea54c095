// Steps, transactions and changing one document into another.

#include <gtest/gtest.h>

#include "document/step.h"
#include "document/tests/builders.h"
#include "document/transaction.h"

namespace document {
namespace {

using namespace testing;

// Covers the life of an edit: building a step, mapping positions through it, applying it,
// inverting it and recording it in a transaction, and finding the step that turns one document
// into another. A step holds a range and the slice that takes its place. Its positions refer to
// the document before it, so each later step or inverse must be built for the document that the
// previous one produced. Most cases compare printed trees, and refusals are checked by their
// message.
TEST(Step, MapsPositionsThroughAReplacement)
{
    Step const step = Step::replace(3, 5, Slice({t("x")}, 0, 0));
    struct Case {
        Position pos;
        bool after;
        Position mapped;
    };
    // The range 3 to 5 shrinks to one unit, 3 to 4. A position strictly inside goes to the start,
    // 3, or with after set to the end, 4. Positions from 5 on move back by one whatever the flag,
    // and the start of the range stays at 3.
    std::vector<Case> const cases{{2, false, 2}, {3, true, 3}, {4, false, 3}, {4, true, 4},
                                  {5, false, 4}, {5, true, 4}, {7, false, 6}};
    for (Case const& c : cases) {
        EXPECT_EQ(step.map(c.pos, c.after), c.mapped) << c.pos << " " << c.after;
    }
    // With an empty range, start and end coincide, so the flag alone decides whether 3 stays
    // before the new text or moves past it to 5.
    Step const insertion = Step::replace(3, 3, Slice({t("xy")}, 0, 0));
    EXPECT_EQ(insertion.map(3, false), 3u);
    EXPECT_EQ(insertion.map(3, true), 5u);
    // A restyle keeps sizes, so it maps each position to itself. As a replacement, the same range
    // would send 4 to 5.
    Step const restyle{Step::Kind::Restyle, 3, 5, Slice({t("ab")}, 0, 0)};
    EXPECT_EQ(restyle.map(4, true), 4u);
    EXPECT_EQ(restyle.map(9, false), 9u);
}

TEST(Step, InvertRestoresTheDocument)
{
    Document const d = doc(p("ab"));
    Step const insert = Step::replace(2, 2, Slice({t("X")}, 0, 0));
    // The inverse covers what the step inserted, 2 to 3, and carries what stood there before, here
    // nothing.
    Step const inverse = insert.invert(d).value();
    EXPECT_EQ(inverse.from, 2u);
    EXPECT_EQ(inverse.to, 3u);
    Document const restored = d.apply(insert).value().apply(inverse).value();
    EXPECT_EQ(show(restored), R"(doc(paragraph("ab")))");
    // Position 2 is the end of the empty document, and the range 2 to 2 holds no content to bring
    // back.
    EXPECT_EQ(insert.invert(Document::empty()).value().slice, Slice());
    EXPECT_EQ(Step::replace(2, 9, Slice()).invert(d).error().message(), "position 9 is outside the document (size 4)");
}

TEST(Step, ARestyleMustKeepTheSize)
{
    // The range holds one unit and the slice two. The step is built directly as a struct, so the
    // size is checked only when it is applied.
    Step const longer{Step::Kind::Restyle, 1, 2, Slice({t("xy")}, 0, 0)};
    EXPECT_EQ(doc(p("ab")).apply(longer).error().message(), "a formatting step must keep the size of the range");
    EXPECT_EQ(doc(p("ab")).apply(Step::replace(3, 1, Slice())).error().message(),
              "range starts at 3 after it ends at 1");
}

TEST(Step, DeleteJoinsOrRefuses)
{
    Document const flat = doc(p("abc"));
    Step const within = Step::delete_range(flat, 2, 3).value();
    EXPECT_EQ(within, Step::replace(2, 3, Slice()));

    // "ab" from 1 to 3, the list from 4: items "cd" (7..9) and "ef" (13..15).
    Document const listed = doc(p("ab"), ul(li(p("cd")), li(p("ef"))));
    // The ends lie at depths 1 and 3, so an empty slice cannot simply replace 2 to 8. The step
    // instead replaces both top-level blocks, 0 to 18, with the joined result: "a" meets "d", and
    // the emptied first item disappears.
    Step const across = Step::delete_range(listed, 2, 8).value();
    EXPECT_EQ(across.from, 0u);
    EXPECT_EQ(across.to, listed.content_size());
    EXPECT_EQ(show(listed.apply(across).value()), R"(doc(paragraph("ad"), bulletList(listItem(paragraph("ef")))))");

    // Position 0 stands before the paragraph, outside any textblock.
    EXPECT_EQ(Step::delete_range(flat, 0, 2).error().message(), "a deletion must start and end inside textblocks");
    EXPECT_EQ(Step::delete_range(flat, 3, 2).error().message(), "range starts at 3 after it ends at 2");
    // Different but compatible kinds at the same depth join directly.
    Document const mixed = doc(h(1, "ab"), p("cd"));
    EXPECT_EQ(show(mixed.apply(Step::delete_range(mixed, 2, 6).value()).value()), R"(doc(heading("ad")))");
}

TEST(Step, RestyleChangesMarksOnlyWhereMarksMayStand)
{
    Document const d = doc(p("abcd"), code("xy"));
    Step const bold_bc = Step::add_mark(d, 2, 4, Mark::bold()).value();
    EXPECT_EQ(bold_bc.kind, Step::Kind::Restyle);
    Document const bolded = d.apply(bold_bc).value();
    EXPECT_EQ(show(bolded), R"(doc(paragraph("a", "bc"[bold], "d"), codeBlock("xy")))");
    // Un-marking again merges the neighbours back into one text.
    Document const plain = bolded.apply(Step::remove_mark(bolded, 1, 5, Mark::bold()).value()).value();
    EXPECT_EQ(show(plain), show(d));

    // The code block's text runs from 7 to 9. Marking it is not an error: a step is still
    // returned, and applying it changes nothing.
    Step const into_code = Step::add_mark(d, 7, 9, Mark::bold()).value();
    EXPECT_EQ(show(d.apply(into_code).value()), show(d));
    // The range ends after "x" inside the code, so only the part in the paragraph, "bcd", turns
    // italic.
    Step const across = Step::add_mark(d, 2, 8, Mark::italic()).value();
    EXPECT_EQ(show(d.apply(across).value()), R"(doc(paragraph("a", "bcd"[italic]), codeBlock("xy")))");
    EXPECT_FALSE(Step::add_mark(d, 4, 2, Mark::bold()));
}

TEST(Transaction, RecordsStepsAndInversesAndChangedRanges)
{
    Transaction tr(doc(p("ab")));
    ASSERT_TRUE(tr.step(Step::replace(3, 3, Slice({t("a")}, 0, 0))));
    ASSERT_TRUE(tr.step(Step::replace(4, 4, Slice({t("b")}, 0, 0))));
    // The first insertion covers 3 to 4 and the second 4 to 5. Ranges that touch are reported as
    // one.
    EXPECT_EQ(tr.changed_ranges(), (std::vector<Range>{{3, 5}}));
    // Each step maps the result of the one before: 3 goes to 4, then to 5.
    EXPECT_EQ(tr.map(3, true), 5u);
    EXPECT_EQ(tr.map(1, true), 1u);
    EXPECT_EQ(show(tr.doc()), R"(doc(paragraph("abab")))");
    ASSERT_EQ(tr.inverted().size(), 2u);

    Document const before = tr.doc();
    auto const refused = tr.step(Step::replace(9, 9, Slice()));
    EXPECT_FALSE(refused);
    EXPECT_EQ(tr.steps().size(), 2u);
    // A refused step must leave the transaction as it was, down to the same root node.
    EXPECT_TRUE(tr.doc().root().same(before.root()));

    Transaction deletions(doc(p("abcdef")));
    ASSERT_TRUE(deletions.step(Step::replace(2, 4, Slice())));
    // The mark is built from deletions.doc(), because its positions count in the shortened text
    // "adef". The deletion's place, 2, lies inside the marked range 1 to 3, so one range is
    // expected.
    ASSERT_TRUE(deletions.step(Step::add_mark(deletions.doc(), 1, 3, Mark::bold()).value()));
    EXPECT_EQ(deletions.changed_ranges(), (std::vector<Range>{{1, 3}}));
}

TEST(ChangeTo, FindsTheOneStepBetweenTwoDocuments)
{
    Document const cat = doc(p("The cat"));
    EXPECT_FALSE(cat.change_to(doc(p("The cat"))));
    // The text starts at 1, so "c" is the unit from 5 to 6 and the shared text on both sides stays
    // out of the step.
    Step const step = cat.change_to(doc(p("The hat"))).value();
    EXPECT_EQ(step.from, 5u);
    EXPECT_EQ(step.to, 6u);
    EXPECT_EQ(step.slice.content()[0]->text(), "h");

    struct Case {
        Document a;
        Document b;
    };
    // Repeats are the hard case: from "aa" to "aaa" the common start and the common end each cover
    // the whole old text, and counting both would overlap. Other rows change only the structure,
    // the node kind or the marks.
    std::vector<Case> const cases{
        {doc(p("aa")), doc(p("aaa"))},
        {doc(p("x😀y")), doc(p("x😃y"))},
        {doc(p("😀")), doc(p("😀😀"))},
        {doc(p("a😀b😀")), doc(p("a😀b😀b😀"))},
        {doc(p("ab")), doc(p("ab"), p("cd"))},
        {doc(p("ab")), doc(h(1, "ab"))},
        {doc(p("ab"), p("cd")), doc(p("abcd"))},
        {doc(p(bold("ab"))), doc(p("ab"))},
        {doc(ul(li(p("a")))), doc(p("a"))},
    };
    for (Case const& c : cases) {
        auto const change = c.a.change_to(c.b);
        ASSERT_TRUE(change) << show(c.a) << " -> " << show(c.b);
        EXPECT_EQ(show(c.a.apply(*change).value()), show(c.b)) << show(c.a) << " -> " << show(c.b);
    }
    // The emoji differ only in their last byte: the step covers the whole character.
    Step const emoji = doc(p("😀")).change_to(doc(p("😃"))).value();
    EXPECT_EQ(emoji.from, 1u);
    EXPECT_EQ(emoji.to, 3u);
}

}  // namespace
}  // namespace document
