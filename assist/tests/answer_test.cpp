// Reading an Ask answer's blocks and spans.

#include "assist/ask/answer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace assist::ask::answer {
namespace {

using spans::Code;
using spans::Emphasis;
using spans::Lead;
using spans::Link;
using spans::Strong;

// Checks how an answer's Markdown becomes blocks of plain text with marked spans, and how list
// markers are numbered. Small builders write the expected blocks, which a table of cases pairs
// with their Markdown. Each case compares the complete result of read(), so a missing block, an
// extra span or a different span order fails it. Two checks stand apart from the table: one for
// text cut out of a longer buffer, one for the markers.
Block paragraph(std::string text, std::vector<std::pair<ByteRange, Span>> marked = {})
{
    return Block{Paragraph{std::move(text), std::move(marked)}};
}
// A start makes the list ordered, nullopt makes it a bulleted one. Each item is a vector of blocks
// of its own, so it can hold two paragraphs or a paragraph and a nested list.
Block list(std::optional<std::uint64_t> start, std::vector<std::vector<Block>> items)
{
    return Block{List{start, std::move(items)}};
}
// Offsets count bytes of the text left after the markup is gone, with the end excluded: in "See
// the guide now" the link covers 4 to 13. A character outside ASCII takes up several offsets.
std::pair<ByteRange, Span> span(std::size_t from, std::size_t to, Span kind) { return {{from, to}, std::move(kind)}; }

// The Markdown is a std::string because one case contains a zero byte; that case passes its
// length, 25, since a plain literal would end at that byte.
struct Case {
    char const* name;
    std::string markdown;
    std::vector<Block> blocks;
};

TEST(AnswerReader, ReadsTheBlocksAndSpansTheCardShows)
{
    // Spans are listed in the order they close, so an inner one comes before the one around it:
    // for "sed" in bold code, Code 12 to 15 precedes Strong 12 to 15.
    Case const cases[] = {
        {"a bold opening is the lead, a later bold phrase only strong",
         "**Three paragraphs** and **two** lists.",
         {paragraph("Three paragraphs and two lists.", {span(0, 16, Lead{}), span(21, 24, Strong{})})}},
        {"underscores open a lead too", "__Yes.__ It does.", {paragraph("Yes. It does.", {span(0, 4, Lead{})})}},
        {"a bold run after leading blanks is no lead", "  **Not** a lead",
         {paragraph("Not a lead", {span(0, 3, Strong{})})}},
        {"a bold run opening a list item is no lead", "- **One**\n- Two",
         {list(std::nullopt, {{paragraph("One", {span(0, 3, Strong{})})}, {paragraph("Two")}})}},
        {"emphasis inside a lead closes first", "***Both*** here",
         {paragraph("Both here", {span(0, 4, Strong{}), span(0, 4, Emphasis{})})}},
        {"an ordered list counts from its start", "7. seven\n8. eight",
         {list(7, {{paragraph("seven")}, {paragraph("eight")}})}},
        {"a loose list keeps its items' paragraphs", "1. one\n\n   more\n2. two",
         {list(1, {{paragraph("one"), paragraph("more")}, {paragraph("two")}})}},
        {"lists nest inside items", "- outer\n  - inner",
         {list(std::nullopt, {{paragraph("outer"), list(std::nullopt, {{paragraph("inner")}})}})}},
        {"a paragraph of spaces between lists makes nothing", "- a\n\n&nbsp;\n\n1. b",
         {list(std::nullopt, {{paragraph("a")}}), list(1, {{paragraph("b")}})}},
        {"a heading reads as its text", "## Where it turns\nThe end.",
         {paragraph("Where it turns"), paragraph("The end.")}},
        {"a code block keeps its line feeds", "```\nline one\nline two\n```", {paragraph("line one\nline two\n")}},
        {"inline code is marked, in strong text too", "Use `grep` or **`sed`**",
         {paragraph("Use grep or sed", {span(4, 8, Code{}), span(12, 15, Code{}), span(12, 15, Strong{})})}},
        {"an image's alt text drops out, the text after it stays", "Look ![a *tall* tree](t.png) there",
         {paragraph("Look  there")}},
        {"a link's destination is the parser's href", "See [the guide](https://example.com/a?b=c) now",
         {paragraph("See the guide now", {span(4, 13, Link{"https://example.com/a?b=c"})})}},
        {"a link inside strong text closes before it", "**[here](mailto:a@b.c)**",
         {paragraph("here", {span(0, 4, Link{"mailto:a@b.c"}), span(0, 4, Lead{})})}},
        {"an unclosed pair of asterisks stays text while the answer streams", "The scene **turns",
         {paragraph("The scene **turns")}},
        {"soft and hard breaks", "one\ntwo  \nthree", {paragraph("one two\nthree")}},
        {"a quoted paragraph reads as a paragraph, HTML drops out", "> quoted\n\n<div>raw</div>\n\nafter <b>x</b>",
         {paragraph("quoted"), paragraph("after x")}},
        {"entities read as their characters", "a &amp; b &#x41; &copy;", {paragraph("a & b A &copy;")}},
        {"no extension: a table is text", "| a | b |\n|---|---|\n| 1 | 2 |", {paragraph("| a | b | |---|---| | 1 | 2 |")}},
        {"a thematic break shows nothing", "above\n\n***\n\nbelow", {paragraph("above"), paragraph("below")}},
        {"an empty answer has no block", "", {}},
        {"a span the parser leaves open across a block starts again with the next paragraph",
         std::string("__[](_)\n```\n```\n\0\xC3\xA9[](_)_", 25),
         {paragraph("_"), paragraph("\xEF\xBF\xBD\xC3\xA9", {span(0, 5, Emphasis{})})}},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch, and the streamed name tells which
    // one failed.
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.markdown), c.blocks) << c.name;
    }
    // The parser looks at the byte after its text: a ")" there must not finish the link a text
    // cut short leaves open.
    std::string_view const longer = "[a](b) more";
    // The view ends after "b" while its buffer goes on with ")". A table case could not set this
    // up, as a std::string has a zero byte after its text.
    EXPECT_EQ(read(longer.substr(0, 5)), std::vector<Block>{paragraph("[a](b")});
}

TEST(AnswerReader, ListMarkersCountFromTheStartAndSaturate)
{
    // The second argument is the item's place counted from 0, so the first item shows the start
    // itself.
    EXPECT_EQ(marker(7, 0), "7.");
    EXPECT_EQ(marker(7, 1), "8.");
    // Without a start the marker is a bullet and the place does not show.
    EXPECT_EQ(marker(std::nullopt, 4), "\xE2\x80\xA2");
    // The sum would pass the largest 64-bit value and wrap round to 1; the marker is expected to
    // stay at that largest value instead.
    EXPECT_EQ(marker(std::numeric_limits<std::uint64_t>::max() - 1, 3), "18446744073709551615.");
}

}  // namespace
}  // namespace assist::ask::answer
