// Resolving positions and converting offsets.

#include <gtest/gtest.h>

#include "document/position.h"
#include "document/tests/builders.h"
#include "document/utf16.h"

namespace document {
namespace {

using namespace testing;

// Checks how a position in a document resolves to a place in its tree, and how UTF-16 offsets
// convert to byte offsets. A position counts one for entering or leaving a paragraph and one per
// UTF-16 code unit of text, so the empty document, a single empty paragraph, has positions 0 to 2.
// The tests read depths, neighbours and marks from the result, or the error where a position is
// refused.
TEST(Position, ResolvesInTheEmptyDocument)
{
    Document const empty = Document::empty();
    auto const at0 = position::resolve(empty, 0).value();
    EXPECT_EQ(at0.depth(), 0u);
    EXPECT_EQ(at0.index(0), 0u);
    EXPECT_EQ(at0.offset(0), 0u);
    auto const at1 = position::resolve(empty, 1).value();
    EXPECT_EQ(at1.depth(), 1u);
    EXPECT_TRUE(at1.parent()->is(NodeKind::Type::Paragraph));
    EXPECT_EQ(at1.index(1), 0u);
    EXPECT_EQ(at1.offset(1), 1u);
    EXPECT_EQ(at1.parent_offset(), 0u);
    auto const at2 = position::resolve(empty, 2).value();
    EXPECT_EQ(at2.depth(), 0u);
    EXPECT_EQ(at2.index(0), 1u);
    EXPECT_EQ(at2.offset(0), 2u);
    auto const at3 = position::resolve(empty, 3);
    ASSERT_FALSE(at3);
    EXPECT_EQ(at3.error().message(), "position 3 is outside the document (size 2)");
}

TEST(Position, RefusesPositionsInsideACharacter)
{
    // The emoji takes the two code units from 2 to 4, so only 3 splits it. Position 4 cuts the
    // text node, so its neighbours are parts of that node.
    Document const d = doc(p(bold("a😀b")));
    auto const inside = position::resolve(d, 3);
    ASSERT_FALSE(inside);
    EXPECT_EQ(fmt::format("{}", inside.error()), "position 3 falls inside a character");
    auto const at4 = position::resolve(d, 4).value();
    EXPECT_TRUE(position::resolve(d, 2));
    EXPECT_EQ(at4.node_before().value()->text(), "a😀");
    EXPECT_EQ(at4.node_before().value()->marks(), marks_of({Mark::bold()}));
    EXPECT_EQ(at4.node_after().value()->text(), "b");
    EXPECT_EQ(at4.parent_offset(), 3u);
    EXPECT_FALSE(position::resolve(d, 1)->node_before());
}

TEST(Position, StartBeforeAfterAndSharedDepth)
{
    // doc(ul(li(p("ab"), p("cd")))): the list at 0, the item at 1, "ab" from 3 to 5, "cd" from 7 to 9.
    Document const d = doc(ul(li(p("ab"), p("cd"))));
    auto const at4 = position::resolve(d, 4).value();
    EXPECT_EQ(at4.depth(), 3u);
    EXPECT_EQ(at4.start(3), 3u);
    EXPECT_EQ(at4.before(3), 2u);
    EXPECT_EQ(at4.after(3), 6u);
    EXPECT_EQ(at4.before(1), 0u);
    EXPECT_EQ(at4.after(1), d.content_size());
    // Position 8 lies in "cd", so the deepest node around both is the item at depth 2. Position 5
    // ends "ab" and is still inside the same paragraph.
    EXPECT_EQ(at4.shared_depth(8), 2u);
    EXPECT_EQ(at4.shared_depth(5), 3u);
    EXPECT_EQ(at4.shared_depth(0), 0u);
}

TEST(Position, MarksTakenByTypedText)
{
    // At 3, where bold meets plain, the text before decides. At 1 nothing stands before, so the
    // text after does.
    Document const d = doc(p(bold("ab"), "cd"));
    EXPECT_EQ(position::resolve(d, 3)->marks(), marks_of({Mark::bold()}));
    EXPECT_TRUE(position::resolve(d, 4)->marks().empty());
    EXPECT_EQ(position::resolve(d, 1)->marks(), marks_of({Mark::bold()}));
    EXPECT_TRUE(position::resolve(Document::empty(), 1)->marks().empty());
}

TEST(Utf16, ConvertsBetweenCodeUnitsAndBytes)
{
    std::string const s = "a😀";
    EXPECT_EQ(utf16::to_utf8(s, 0), 0u);
    EXPECT_EQ(utf16::to_utf8(s, 1), 1u);
    // Unit 2 falls between the emoji's two halves, and unit 4 is past the end of a string of 3
    // units and 5 bytes.
    EXPECT_FALSE(utf16::to_utf8(s, 2));
    EXPECT_EQ(utf16::to_utf8(s, 3), 5u);
    EXPECT_FALSE(utf16::to_utf8(s, 4));
    EXPECT_FALSE(utf16::from_utf8(s, 2));
    EXPECT_EQ(utf16::from_utf8(s, 5), 3u);
    EXPECT_FALSE(utf16::from_utf8(s, 6));
    EXPECT_EQ(utf16::from_utf8(s, 0), 0u);
}

TEST(PositionError, ReversedRangeText)
{
    EXPECT_EQ(PositionError::reversed(7, 3).message(), "range starts at 7 after it ends at 3");
}

}  // namespace
}  // namespace document
