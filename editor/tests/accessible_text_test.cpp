// The page as assistive technology reads it: its paragraphs, where the caret and the selection
// fall in characters, and what an edit hands on from the text before it.

#include "editor/accessible_text.h"

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/frame.h"
#include "editor/tests/notation.h"
#include "editor/tests/editing_fixture.h"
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
    auto const bounds = accessible::page_text_layout(drawn, text, e.document().root(), scale);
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
    auto const before = accessible::page_text_layout(early, text, e.document().root(), scale);
    EXPECT_FALSE(before->bounds(4, 7));
    early->frame = e.frame();
    EXPECT_EQ(before->bounds(4, 7), teh);
}

}  // namespace

namespace {

// A paragraph wider than the column is drawn on several lines, and each is a line to assistive
// technology: from the first character drawn on it to the first of the next. A point over a
// character finds it, and a run's attributes are the marks it is drawn with.
TEST(AccessibleText, LinesAreTheDrawnOnesAndRunsCarryTheirMarks)
{
    std::string const long_paragraph =
        "The harbour slept through the long grey morning while gulls turned over the water and the boats "
        "rocked at their moorings, waiting for the tide to come back in before noon.";
    editor::testing::ViewFixture f("<h2>The Harbour</h2><p>" + long_paragraph + "</p><p>Short <b>bold</b> and <i>slanted</i>.</p>",
                                   {vorn::px(420), vorn::px(600)});
    editor::Editor const& e = f.read();
    auto const text = accessible::page_text(e.blocks(), nullptr);
    auto const drawn = std::make_shared<accessible::DrawnFrame>(accessible::DrawnFrame{e.frame()});
    auto const layout = accessible::page_text_layout(drawn, text, e.document().root(), 1.0);
    std::size_t const paragraph = 12;  // after "The Harbour" and its line feed
    std::size_t const paragraph_end = paragraph + long_paragraph.size();

    // The drawn lines of the long paragraph tile it, each drawn below the one before.
    std::vector<vorn::A11yTextRange> lines;
    for (std::size_t at = paragraph; at < paragraph_end;) {
        auto const line = layout->line_at(at);
        ASSERT_TRUE(line) << at;
        ASSERT_EQ(line->start, at);
        ASSERT_GT(line->end, line->start);
        lines.push_back(*line);
        at = line->end;
    }
    ASSERT_GE(lines.size(), 3u) << "the paragraph wraps in a column this narrow";
    EXPECT_EQ(lines.back().end, paragraph_end) << "the paragraph's line feed is not on its last line";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto const above = layout->bounds(lines[i - 1].start, lines[i - 1].start + 1);
        auto const below = layout->bounds(lines[i].start, lines[i].start + 1);
        ASSERT_TRUE(above && below);
        EXPECT_GT(below->y0, above->y0) << i;
    }
    // Inside a line, at its last character and at the line feed the paragraph ends with.
    EXPECT_EQ(layout->line_at(lines[1].start + 3), lines[1]);
    EXPECT_EQ(layout->line_at(lines[1].end - 1), lines[1]);
    EXPECT_EQ(layout->line_at(paragraph_end), lines.back());
    EXPECT_EQ(layout->line_at(0), (vorn::A11yTextRange{0, 11}));

    // The character under the middle of a character's box is that character; off the text, none.
    for (std::size_t at : {std::size_t(0), paragraph + 4, lines[1].start, lines.back().end - 1}) {
        auto const box = layout->bounds(at, at + 1);
        ASSERT_TRUE(box) << at;
        EXPECT_EQ(layout->offset_at((box->x0 + box->x1) / 2, (box->y0 + box->y1) / 2), at) << at;
    }
    EXPECT_FALSE(layout->offset_at(-50.0, -50.0));

    // Runs: the heading's paragraph style, bold and italic words, the plain text between.
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    std::size_t const last = paragraph_end + 1;  // "Short bold and slanted."
    struct Case {
        std::size_t offset;
        vorn::A11yTextRange range;
        Attributes attributes;
    } const cases[] = {
        {3, {0, 11}, {{"paragraph-style", "Heading 2"}}},
        {11, {11, 12}, {{"paragraph-style", "Heading 2"}}},
        {paragraph + 20, {paragraph, paragraph_end}, {}},
        {last + 2, {last, last + 6}, {}},
        {last + 6, {last + 6, last + 10}, {{"weight", "700"}}},
        {last + 16, {last + 15, last + 22}, {{"style", "italic"}}},
        {last + 22, {last + 22, last + 23}, {}},
    };
    for (Case const& c : cases) {
        vorn::A11yTextRun const run = layout->run_at(c.offset);
        EXPECT_EQ(run.range, c.range) << c.offset;
        EXPECT_EQ(run.attributes, c.attributes) << c.offset;
    }
}

}  // namespace


namespace editor::testing {
namespace {

// The manuscript's node as assistive technology reads it once the window drew the page.
auto drawn_manuscript(EditingFixture& f)
{
    f.draw();
    return f.platform->a11y_node_with_role(vorn::A11yRole::MultilineTextInput);
}

// The page in a window that assistive technology reads: each edit, and its undo, is read at once,
// its paragraphs and the runs the layout finds in them, however often the page is drawn in
// between without changing (a wheel step, a caret's frame).
TEST(AccessibleText, TheWindowReadsEveryEditOfThePage)
{
    EditingFixture f("<p>Rain fell on the harbour.|</p><p>The ships came in late.</p>");
    f.platform->simulate_a11y_activation();
    // Each paragraph, and where the layout's run at its start ends.
    auto read = [&] {
        auto const node = drawn_manuscript(f);
        if (!node || !node->text || !node->text_layout) {
            return std::string("no text");
        }
        std::string paragraphs;
        for (std::size_t p = 0; p < node->text->paragraph_count(); ++p) {
            std::size_t const run_end = node->text_layout->run_at(node->text->paragraph_start(p)).range.end;
            paragraphs += std::string(p == 0 ? "" : "|") + std::string(node->text->paragraph(p).view()) + " (" +
                          std::to_string(run_end - node->text->paragraph_start(p)) + ")";
        }
        return paragraphs;
    };
    EXPECT_EQ(read(), "Rain fell on the harbour. (25)|The ships came in late. (23)");
    f.type_each(" It");
    EXPECT_EQ(read(), "Rain fell on the harbour. It (28)|The ships came in late. (23)");
    f.input(vorn::ScrollWheelEvent{{vorn::px(400), vorn::px(300)}, vorn::ScrollDelta::in_pixels({vorn::px(0), vorn::px(-40)}), {}});
    EXPECT_EQ(read(), "Rain fell on the harbour. It (28)|The ships came in late. (23)");
    f.act(actions::Newline{});
    f.type_each("Wet");
    EXPECT_EQ(read(), "Rain fell on the harbour. It (28)|Wet (3)|The ships came in late. (23)");
    f.act(actions::Undo{});
    EXPECT_EQ(read(), "Rain fell on the harbour. It (28)| (1)|The ships came in late. (23)") << "the typing undone, not the split";
}

// Edits the page takes while no frame reads it (keys faster than frames, or assistive technology
// away) are all read at the next frame: each paragraph they changed, however far apart, and none
// of the others is read again.
TEST(AccessibleText, EditsBetweenReadsAreAllRead)
{
    EditingFixture f("<p>Rain fell.|</p><p>Gulls turned.</p><p>The ships came in late.</p>");
    f.platform->simulate_a11y_activation();
    auto text = [&] {
        auto const node = drawn_manuscript(f);
        return node && node->text ? node->text->slice(0, node->text->char_count()) : std::string("no text");
    };
    auto unread = [&](auto action) {
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.dispatch_action(std::make_unique<decltype(action)>(), app); });
        f.cx.run_until_parked();
    };
    auto type_unread = [&](std::string_view typed) {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            input_handler(f.editor.downgrade())->replace_text_in_range(std::nullopt, typed, window, app);
        });
        f.cx.run_until_parked();
    };
    EXPECT_EQ(text(), "Rain fell.\nGulls turned.\nThe ships came in late.");
    type_unread(" Wet");
    unread(actions::MoveToDocumentEnd{});
    type_unread("!");
    unread(actions::Newline{});
    type_unread("Dawn");
    EXPECT_EQ(text(), "Rain fell. Wet\nGulls turned.\nThe ships came in late.!\nDawn");
    unread(actions::MoveToDocumentStart{});
    unread(actions::DeleteForward{});
    unread(actions::Undo{});
    unread(actions::Undo{});
    EXPECT_EQ(text(), "Rain fell. Wet\nGulls turned.\nThe ships came in late.!\n") << "the first undo took the deletion back";
}

}  // namespace
}  // namespace editor::testing
