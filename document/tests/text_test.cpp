// A document's plain texts, search passages and card bodies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/card_body.h"
#include "document/inline.h"
#include "document/tests/builders.h"
#include "document/text.h"
#include "document/utf16.h"

namespace document {
namespace {

using namespace testing;

TEST(TextBetween, SeparatesTextblocksAndRules)
{
    Document const d = doc(p("ab"), p("cd"));
    EXPECT_EQ(text::text_between(d, 0, d.content_size(), "\n\n", "\n").value(), "ab\n\ncd");
    EXPECT_EQ(text::text_between(d, 2, 6, "\n\n", "\n").value(), "b\n\nc");
    Document const ruled = doc(p("ab"), hr(), p("cd"));
    EXPECT_EQ(text::text_between(ruled, 0, ruled.content_size(), "|", "").value(), "ab|cd");
    EXPECT_EQ(text::text_between(ruled, 0, ruled.content_size(), "|", "*").value(), "ab|*|cd");
    Document const listed = doc(ul(li(p("one")), li(p("two", br(), "x"))));
    EXPECT_EQ(text::text_between(listed, 0, listed.content_size(), "/", "").value(), "one/two\nx");
    EXPECT_EQ(text::text_between(d, 3, 1, "", "").error().message(), "range starts at 3 after it ends at 1");
    EXPECT_EQ(text::text_between(d, 0, 9, "", "").error().message(), "position 9 is outside the document (size 8)");
}

// A page long enough for its list of paragraphs to be indexed: a range is read from the blocks it
// covers, wherever on the page they lie and whichever boundary it starts or ends on.
TEST(TextBetween, ARangeOfALongPage)
{
    std::vector<Node> paragraphs;
    for (int i = 0; i < 100; ++i) {
        paragraphs.push_back(p((i < 10 ? "p0" : "p") + std::to_string(i)));
    }
    // Paragraph i spans positions 5i to 5i + 5, its text 5i + 1 to 5i + 4.
    Document const page(Node::element_node(NodeKind::doc(), std::move(paragraphs)));
    struct Case {
        Position from, to;
        char const* text;
    };
    Case const cases[] = {
        {251, 253, "p5"},           // inside one paragraph in the middle
        {252, 258, "50|p5"},        // across a boundary
        {250, 260, "p50|p51"},      // from one paragraph's start to another's end
        {0, 10, "p00|p01"},         // the page's start
        {496, 500, "p99"},          // the page's end
        {250, 250, ""},             // an empty range between two paragraphs
    };
    for (Case const& c : cases) {
        EXPECT_EQ(text::text_between(page, c.from, c.to, "|", "").value(), c.text) << c.from << ".." << c.to;
    }
}

TEST(InputText, GivesOneCodeUnitPerPosition)
{
    Document const hi = doc(p("Hi"));
    EXPECT_EQ(hi.input_text(0, 4).value(), "\nHi\n");
    EXPECT_EQ(hi.input_text(1, 3).value(), "Hi");
    EXPECT_EQ(hi.input_text(5, 3).error().message(), "range starts at 5 after it ends at 3");
    Document const mixed = doc(p("a😀", br()), hr(), quote(p("z")));
    std::string const all = mixed.input_text(0, mixed.content_size()).value();
    EXPECT_EQ(all, "\na😀\n\n\uFFFC\n\nz\n\n");
    EXPECT_EQ(util::utf8::utf16_length(all), mixed.content_size());
    EXPECT_EQ(mixed.input_text(4, 8).value(), "\n\n\uFFFC\n");
}

TEST(PreviewText, CollapsesAllWhitespace)
{
    Document const d = doc(p("Hello"), p("World"), h(1, "  Big   news"));
    EXPECT_EQ(d.preview_text(), "Hello World Big news");
    EXPECT_EQ(Document::empty().preview_text(), "");
    EXPECT_EQ(doc(p("a", br(), "b\u00A0c"), hr(), p("d")).preview_text(), "a b c d");
}

TEST(InlineText, RunsOfEqualMarks)
{
    MarkSet const bold_set = marks_of({Mark::bold()});
    Node const bold_break = Node::element_node(NodeKind::hard_break(), {}, bold_set);
    InlineText const inline_text = InlineText::of(p("ab", bold("cd"), bold_break, "ef"));
    EXPECT_EQ(inline_text.text, "abcd\nef");
    EXPECT_EQ(inline_text.runs, (std::vector<InlineRun>{{{}, 2}, {bold_set, 3}, {{}, 2}}));
    EXPECT_TRUE(InlineText::of(p()).runs.empty());
}

TEST(FindSearchPassage, LocatesTheOnePlaceBetweenItsContexts)
{
    Document const cat = doc(p("the cat sat"));
    EXPECT_EQ(cat.find_search_passage("cat", "the ", " sat"), (Range{5, 8}));
    EXPECT_FALSE(cat.find_search_passage("", "", ""));
    EXPECT_FALSE(cat.find_search_passage("cat", "a ", ""));
    EXPECT_FALSE(doc(p("cat and cat")).find_search_passage("cat", "", ""));

    // "ab" from 1 to 3, "cd" from 5 to 7.
    Document const two = doc(p("  ab  "), p("cd"));
    EXPECT_EQ(two.find_search_passage("ab", "", ""), (Range{3, 5}));
    EXPECT_EQ(two.find_search_passage("b\nc", "", ""), (Range{4, 10}));
    EXPECT_FALSE(two.find_search_passage("\ncd", "", ""));
    Document const emoji = doc(p("x😀y"), p("😀z"));
    EXPECT_EQ(emoji.find_search_passage("😀y", "x", ""), (Range{2, 5}));
    EXPECT_EQ(emoji.find_search_passage("😀", "", "z"), (Range{7, 9}));
    EXPECT_EQ(doc(p("one", br(), "two")).find_search_passage("two", "", ""), (Range{5, 8}));
}

TEST(CardBody, WritesEscapedTextAndReadsItBack)
{
    EXPECT_EQ(card_body::write("a < b & c > \"d\"\n"), "a &lt; b &amp; c &gt; \"d\"\n");
    EXPECT_EQ(card_body::read("<p>one</p><p>two</p>"), "one\ntwo");
    EXPECT_EQ(card_body::read("x<br>y"), "x\ny");
    EXPECT_EQ(card_body::read("<ul><li>a</li><li>b</li></ul>"), "a\nb");
    EXPECT_EQ(card_body::read("<b>bold</b> &amp; <i>it</i>"), "bold & it");
    // The card's own last line feed survives a save and a reload.
    for (std::string_view text : {"ends in a line feed\n", "two\n\n", "\n", "&lt; literal", "<p>not a tag</p>\n", ""}) {
        EXPECT_EQ(card_body::read(card_body::write(text)), text) << text;
    }
}

}  // namespace
}  // namespace document
