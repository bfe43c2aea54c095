// The page as assistive technology reads it: its paragraphs, where the caret and the selection
// fall in characters, and what an edit hands on from the text before it.

#include "editor/accessible_text.h"

#include <gtest/gtest.h>

#include "editor/frame.h"
#include "editor/tests/notation.h"
#include "editor/tests/view_fixture.h"

namespace {

using editor::blocks::Blocks;
namespace accessible = editor::accessible;

struct Page {
    Blocks blocks;
    document::Position anchor = 0;
    document::Position head = 0;
};

Page page_of(std::string_view notation)
{
    editor::notation::Page const parsed = editor::notation::parse(notation);
    Page page{{}, parsed.anchor, parsed.head};
    page.blocks.update(parsed.doc.root());
    return page;
}

TEST(AccessibleText, OneParagraphPerBlockAndTheSelectionInCharacters)
{
    struct Case {
        std::string_view page;
        std::string_view text;
        vorn::A11yTextSelection selection;
    } const cases[] = {
        {"<p>Rain|</p>", "Rain", {4, 4}},
        {"<h1>The Harbour</h1><p>Gulls |turned.</p>", "The Harbour\nGulls turned.", {18, 18}},
        // A hard break is a line feed inside its paragraph; a scene break an empty paragraph.
        {"<p>one<br>tw|o</p><hr><p>after</p>", "one\ntwo\n\nafter", {6, 6}},
        // Characters, not bytes or the page's own units: "é" and "—" are one each.
        {"<p>Café — [noir]</p>", "Café — noir", {7, 11}},
        {"<ul><li><p>first</p></li><li><p>se]cond</p></li></ul><blockquote><p>q[uoted</p></blockquote>",
         "first\nsecond\nquoted", {14, 8}},
        {"<p>|</p>", "", {0, 0}},
    };
    for (auto const& c : cases) {
        Page const page = page_of(c.page);
        auto const text = accessible::page_text(page.blocks, nullptr);
        EXPECT_EQ(text->slice(0, text->char_count()), c.text) << c.page;
        EXPECT_EQ(accessible::selection_of(page.blocks, *text, page.anchor, page.head), c.selection) << c.page;
    }
}

TEST(AccessibleText, AnEditKeepsTheTextOfTheBlocksItLeftAlone)
{
    Page const before = page_of("<p>The harbour slept through the long grey morning.</p><p>Gulls turned.</p>");
    auto const first = accessible::page_text(before.blocks, nullptr);
    EXPECT_EQ(accessible::page_text(before.blocks, first), first) << "an unchanged page is the same text";

    Page const after = page_of("<p>The harbour slept through the long grey morning.</p><p>Gulls turned!</p>");
    auto const typed = accessible::page_text(after.blocks, first);
    ASSERT_NE(typed, first);
    auto const change = vorn::text_change(*first, *typed);
    ASSERT_TRUE(change);
    EXPECT_EQ(*change, (vorn::A11yTextChange{61, ".", "!"}));
}

}  // namespace

namespace {

// The glyphs of the page as the editor drew them: "teh" is the fifth to seventh characters of the
// first paragraph, on the first row, right of "Tie"; a range over both paragraphs spans both rows.
TEST(AccessibleText, CharactersAreWhereTheLastFrameDrewThem)
{
    editor::testing::ViewFixture f("<p>Tie teh knot.</p><p>Second line.</p>");
    editor::Editor const& e = f.read();
    auto const text = accessible::page_text(e.blocks(), nullptr);
    double const scale = 2.0;
    auto const drawn = std::make_shared<accessible::DrawnFrame>(accessible::DrawnFrame{e.frame()});
    auto const bounds = accessible::page_text_bounds(drawn, text, scale);
    ASSERT_TRUE(bounds);
    auto const tie = bounds->bounds(0, 3);
    auto const teh = bounds->bounds(4, 7);
    ASSERT_TRUE(tie && teh);
    EXPECT_GT(teh->x0, tie->x1);
    EXPECT_GT(teh->x1, teh->x0);
    EXPECT_EQ(teh->y0, tie->y0);
    // In device pixels: twice the caret's place at the word in the window's pixels.
    auto const caret = f.frame().caret_bounds(e.blocks(), 1 + 4);
    ASSERT_TRUE(caret);
    EXPECT_NEAR(teh->x0, caret->origin.x.value * scale, 1.0);
    auto const both = bounds->bounds(0, text->char_count());
    ASSERT_TRUE(both);
    EXPECT_GT(both->y1, teh->y1);
    EXPECT_EQ(both->x0, tie->x0);
    // The line feed between the paragraphs, and nothing past the text, have no box of their own.
    EXPECT_FALSE(bounds->bounds(13, 14));
    EXPECT_FALSE(bounds->bounds(text->char_count(), text->char_count() + 1));
    // Bounds handed out before the first frame answer from the frame drawn since.
    auto const early = std::make_shared<accessible::DrawnFrame>();
    auto const before = accessible::page_text_bounds(early, text, scale);
    EXPECT_FALSE(before->bounds(4, 7));
    early->frame = e.frame();
    EXPECT_EQ(before->bounds(4, 7), teh);
}

}  // namespace

