// Alignment, quotes and textblock kinds.

#include "editor/commands/formatting.h"

#include <gtest/gtest.h>

#include "editor/tests/outcome.h"

namespace {

using namespace editor::commands;
using editor::notation::outcome;
using editor::notation::parse;

// The whole selection decides: a quoted paragraph is lifted out and anything else is wrapped.
// Lifting the middle paragraph splits the quote in two, so the ones around it stay quoted. A
// selection that ends inside a list wraps the whole list with the paragraph.
TEST(ToggleQuote, WrapsAndUnwraps)
{
    struct QuoteCase {
        std::string_view before;
        std::string_view expected;
    };
    // The expected text holds the caret or selection too, so a case also fails when the command
    // loses its place. "nothing" stands for a command that doesn't apply.
    QuoteCase const cases[] = {
        {"<p>a|b</p>", "<blockquote><p>a|b</p></blockquote>"},
        {"<blockquote><p>a|b</p></blockquote>", "<p>a|b</p>"},
        {"<blockquote><p>a</p><p>b|</p><p>c</p></blockquote>",
         "<blockquote><p>a</p></blockquote><p>b|</p><blockquote><p>c</p></blockquote>"},
        {"<ul><li><p>a|</p><p>b</p></li></ul>", "nothing"},  // an item's first child stays a paragraph
        {"<ul><li><p>a</p><p>b|</p></li></ul>", "<ul><li><p>a</p><blockquote><p>b|</p></blockquote></li></ul>"},
        {"<p>a[b</p><ul><li><p>c]</p></li></ul>",
         "<blockquote><p>a[b</p><ul><li><p>c]</p></li></ul></blockquote>"},
    };
    for (QuoteCase const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(formatting::toggle_quote(page.doc, page.anchor, page.head)), c.expected) << c.before;
    }
}

// The command must report nothing when each block already has the alignment, and a code block in
// the selection is passed over while the heading beside it changes.
TEST(SetAlignment, ChangesOnlyWhatDiffers)
{
    struct AlignCase {
        std::string_view before;
        document::TextAlign align;
        std::string_view expected;
    };
    AlignCase const cases[] = {
        {"<p>a|b</p>", document::TextAlign::Center, "<p center>a|b</p>"},
        {"<p center>a|b</p>", document::TextAlign::Center, "nothing"},
        {"<pre>a[b</pre><h2>c]d</h2>", document::TextAlign::Right, "<pre>a[b</pre><h2 right>c]d</h2>"},
    };
    for (AlignCase const& c : cases) {
        auto page = parse(c.before);
        EXPECT_EQ(outcome(formatting::set_alignment(page.doc, page.anchor, page.head, c.align)), c.expected)
            << c.before;
    }
}

// A selection of mixed kinds takes the asked kind first, and only when every block has it do they
// turn back into paragraphs. Alignment survives both ways, and line breaks turn into newlines in a
// code block and back.
TEST(ToggleTextblockKind, RetypesInPlaceOrLiftsOut)
{
    struct KindCase {
        std::string_view before;
        formatting::TextblockKind kind;
        std::string_view expected;
    };
    using K = formatting::TextblockKind;
    KindCase const cases[] = {
        {"<h2>a[b</h2><p center>c]d</p>", K::Heading, "<h2>a[b</h2><h2 center>c]d</h2>"},
        {"<h2>a[b</h2><h2 center>c]d</h2>", K::Heading, "<p>a[b</p><p center>c]d</p>"},
        {"<p>a|<br>b</p>", K::CodeBlock, "<pre>a|\nb</pre>"},
        {"<pre>a|\nb</pre>", K::CodeBlock, "<p>a|<br>b</p>"},
        {"<p>a|b</p>", K::Paragraph, "nothing"},
        {"<blockquote><p>a|b</p></blockquote>", K::Paragraph, "<p>a|b</p>"},
        // An item's first paragraph cannot become a heading in place: it leaves the list.
        {"<ul><li><p>a|</p></li><li><p>b</p></li></ul>", K::Heading, "<h3>a|</h3><ul><li><p>b</p></li></ul>"},
        {"<ul><li><p>a</p><p>b|</p></li></ul>", K::Heading, "<ul><li><p>a</p><h3>b|</h3></li></ul>"},
    };
    for (KindCase const& c : cases) {
        auto page = parse(c.before);
        // The level has to match the headings already on the page for the toggle to find them set,
        // so pages that begin with a level 2 heading ask for 2. The others ask for 3, hence the h3
        // in the list cases.
        std::uint8_t const level = c.kind == K::Heading && c.before.starts_with("<h2") ? 2 : 3;
        EXPECT_EQ(outcome(formatting::toggle_textblock_kind(page.doc, page.anchor, page.head, c.kind, level)),
                  c.expected)
            << c.before;
    }
}

}  // namespace
