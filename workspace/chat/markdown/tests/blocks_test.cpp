// An answer's Markdown read into blocks: passages by fence and by marker, the repairs of a text
// still arriving, task items, pictures, references, and the plain text a passage inserts.

#include <gtest/gtest.h>

#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/passages.h"
#include "workspace/chat/markdown/tests/notation.h"

namespace workspace::chat::markdown {
namespace {

using testing::notation;

// Runs short Markdown texts through the reader and compares the resulting blocks, written in the
// compact notation, with an expected string, so one line checks a whole tree. Complete texts go
// through a shared table helper. The streaming test first checks the repaired text itself and then
// reads unfinished texts with the streaming flag on. Marker and language recognition and the
// joining to plain text are tested directly, without the notation or with only the reader in
// front.
struct Case {
    char const* name;
    char const* markdown;
    char const* blocks;
};

// Uses EXPECT rather than ASSERT, so a failing row does not hide the rows after it, and the row's
// name tells which one failed.
void expect_read(std::initializer_list<Case> cases, bool streaming)
{
    for (Case const& c : cases) {
        EXPECT_EQ(notation(blocks::read(c.markdown, streaming)), c.blocks) << c.name;
    }
}

TEST(Blocks, ReadPassagesFromFencesOnlyAtTheTop)
{
    // The expected blocks are raw strings, so a \n in them is a backslash and an "n", just as
    // notation() writes a line feed. In the Markdown column the same two characters are a real
    // line feed. In the rewrite row, "d" and "e" are parted by several blank lines, yet they give
    // one paragraph boundary and no empty paragraph.
    expect_read(
        {
            {"story fence", "```story\nOne line.\n\nTwo line.\n```", R"(S[P"One line." P"Two line."])"},
            {"in a quote it stays code", "> ```story\n> One line.\n>\n> Two line.\n> ```", R"(Q[C"One line.\n\nTwo line."])"},
            {"in a list item it stays code", "- ```sample\n  a\n  ```", R"(L[C"a"])"},
            {"the whole information text counts", "```passage notes\nx\n```", R"(C"x")"},
            {"any ASCII case", "```Passage\nx\n```\n\n```STORY\ny\n```", R"(S[P"x"] S[P"y"])"},
            {"kept as written, single breaks stay", "```rewrite\n*a* [b](c)\nd\n\n \n\ne\n```", R"(S[P"*a* [b](c)\nd" P"e"])"},
            {"a blank passage is one empty paragraph", "```story\n  \n```", R"(S[P""])"},
        },
        false);
}

TEST(Blocks, ReadPassagesFromMarkersInTopLevelHtmlBlocks)
{
    // A start marker collects the blocks that follow it, across block boundaries, until an end
    // marker or the end of the text. Where one HTML block holds several comments, the first that
    // is a marker decides: in the "first marker" row, "x" is passed over, the start opens the
    // passage, and the end beside it does not close it, so "A" is still inside. Markers within a
    // paragraph or a quote open nothing.
    expect_read(
        {
            {"start, paragraph, end", "<!-- passage:start -->\nA paragraph.\n<!-- passage:end -->\n", R"(S[P"A paragraph."])"},
            {"spaced and in any case", "<!--  PASSAGE : Start -->\nA\n<!-- passage:END -->\nB", R"(S[P"A"] P"B")"},
            {"no marker", "<!-- passage-start -->\nText", R"(P"Text")"},
            {"a second start is ignored", "<!-- passage:start -->\nA\n\n<!-- passage:start -->\nB\n<!-- passage:end -->\nC",
             R"(S[P"A" P"B"] P"C")"},
            {"an end with none open is ignored", "<!-- passage:end -->\nA", R"(P"A")"},
            {"unclosed runs to the end", "<!-- passage:start -->\nA\n\nB", R"(S[P"A" P"B"])"},
            {"only the block's first marker counts", "<!-- x --><!-- passage:start --><!-- passage:end -->\nA", R"(S[P"A"])"},
            {"inline in a paragraph", "Before <!-- passage:start --> after", R"(P"Before  after")"},
            {"in a quote", "> <!-- passage:start -->\n> A\n\nB", R"(Q[P"A"] P"B")"},
            {"a fence inside a marker passage", "<!-- passage:start -->\n```story\nIn\n```\n<!-- passage:end -->",
             R"(S[S[P"In"]])"},
        },
        false);
}

TEST(Blocks, ReadListsTablesAndInlineContent)
{
    // Span ranges are byte offsets into the text after references are resolved and markup is
    // removed, with the end excluded. In "Tom & Jerry é a" the "é" takes bytes 12 and 13 and the
    // blank byte 14, so the link over "a" is 15-16. A picture adds nothing to the text, which is
    // why its row has an empty text and an empty emphasis range, 0-0, beside the alt text.
    expect_read(
        {
            {"task items", "- [x] done\n- [ ] todo\n- plain", R"(L[P[x]"done"|P[ ]"todo"|P"plain"])"},
            {"loose task items", "- [x] done\n\n- [ ] todo", R"(L[P[x]"done"|P[ ]"todo"])"},
            {"ordered from 3", "3. a\n4. b", R"(L3[P"a"|P"b"])"},
            {"nested", "- a\n  - b", R"(L[P"a" L[P"b"]])"},
            {"heading and rule", "##### Five\n\n---", R"(H5"Five" R)"},
            {"table", "| a | b |\n|---|---|\n| c | *d* |", R"(T["a","b"/"c","d"{em 0-1}])"},
            {"picture alt", "![plain *word*](https://i.example/a.png)", R"(P""{em 0-0}<https://i.example/a.png "plain word">)"},
            {"link keeps its emphasis", "[*x* y](http://e.com)", R"(P"x y"{em 0-1}{link 0-3 http://e.com})"},
            {"references", "Tom &amp; Jerry &#233; [a](http://e.com?a=1&amp;b=2)", R"(P"Tom & Jerry é a"{link 15-16 http://e.com?a=1&b=2})"},
            {"code, strike, breaks", "use `x()` ~~here~~  \nnext\nline", R"(P"use x() here\nnext line"{code 4-7}{strike 8-12})"},
            {"code keeps inner blank lines", "```\na\n\nb\n\n\n\n```", R"(C"a\n\nb")"},
            {"indented code", "    x   y\n", R"(C"x   y")"},
            {"html blocks give nothing", "<div>\nhidden\n</div>\n\nshown", R"(P"shown")"},
        },
        false);
}

TEST(Blocks, StreamingRepairsCloseWhatIsStillOpen)
{
    struct Repair {
        char const* name;
        char const* text;
        // Unset means that the text needs no repair, which differs from a repair that yields an
        // empty text.
        std::optional<std::string> repaired;
    };
    // Backticks count in whole groups of three: four make one group, which leaves a fence open,
    // and six make two, which cancel out. The closing fence added has three backticks even after
    // an opening one of four. Only CR LF becomes a line feed; a lone CR stays. In the last row the
    // unfinished end comment does not count as an end, so a full one is still appended.
    Repair const cases[] = {
        {"complete", "Done.", std::nullopt},
        {"an open fence", "```\ncode", "```\ncode\n```\n"},
        {"four backticks count once", "````\ncode", "````\ncode\n```\n"},
        {"six count twice", "``````", std::nullopt},
        {"CR LF", "a\r\nb\rc", "a\nb\rc"},
        {"an open passage", "<!-- passage:start -->\nA line", "<!-- passage:start -->\nA line\n<!-- passage:end -->\n"},
        {"one end however many starts", "<!-- passage:start --><!-- passage:start -->",
         "<!-- passage:start --><!-- passage:start -->\n<!-- passage:end -->\n"},
        {"an inline marker counts", "a <!-- passage:start --> b", "a <!-- passage:start --> b\n<!-- passage:end -->\n"},
        {"an unclosed comment stops the scan", "<!-- passage:start -->\n<!-- passage:end", "<!-- passage:start -->\n<!-- passage:end\n<!-- passage:end -->\n"},
    };
    for (Repair const& c : cases) {
        EXPECT_EQ(blocks::streaming_repairs(c.text), c.repaired) << c.name;
    }
    EXPECT_EQ(notation(blocks::read("<!-- passage:start -->\nA line", true)), R"(S[P"A line"])");
    EXPECT_EQ(notation(blocks::read("Text\n```\nstill", true)), R"(P"Text" C"still")");
    // The parser looks at the byte after its text: a ")" there must not finish the link a text
    // cut short leaves open.
    std::string_view const longer = "[a](b) more";
    // The first five bytes are "[a](b", and the byte just past the view is the ")" that must not
    // be read.
    EXPECT_EQ(notation(blocks::read(longer.substr(0, 5), true)), R"(P"[a](b")");
    EXPECT_EQ(notation(blocks::read(longer.substr(0, 5), false)), R"(P"[a](b")");
}

TEST(Passages, MarkerBodiesAndLanguagesAreRecognisedWhole)
{
    using passages::Marker;
    struct Body {
        char const* body;
        // Unset for a body that must not be taken as a marker.
        std::optional<Marker> marker;
    };
    for (Body c : {Body{"passage:start", Marker::Start}, Body{" PASSAGE : End ", Marker::End}, Body{"passage-start", {}},
                   Body{"passages:start", {}}, Body{"passage:begin", {}}, Body{"passage:start:x", {}}, Body{"", {}}}) {
        EXPECT_EQ(passages::marker_body(c.body), c.marker) << c.body;
    }
    for (char const* yes : {"story", "Sample", "REWRITE", "passage"}) {
        EXPECT_TRUE(passages::is_passage_language(yes)) << yes;
    }
    // Unlike a marker body, a language is not trimmed: " story" is refused although " PASSAGE :
    // End " is accepted.
    for (char const* no : {"passage notes", " story", "stories", ""}) {
        EXPECT_FALSE(passages::is_passage_language(no)) << no;
    }
}

TEST(Blocks, JoinGivesThePlainTextOfEachBlock)
{
    struct Join {
        char const* name;
        char const* markdown;
        char const* separator;
        char const* text;
    };
    // The separator stands only between top-level blocks. Inside a passage or a quote the parts
    // are joined by a line feed, and table cells by a tab. A rule adds neither text nor a
    // separator, so the quote, rule and paragraph give "q1\nq2|end" with a single "|". An empty
    // list item does keep its line, which gives "a\n\nb".
    Join const cases[] = {
        {"paragraphs", "One.\n\nTwo.", "\n\n", "One.\n\nTwo."},
        {"a passage's own by lines", "```story\nOne.\n\nTwo.\n```", "\n\n", "One.\nTwo."},
        {"a table by tabs and lines", "| a | b |\n|---|---|\n| c | d |", "\n\n", "a\tb\nc\td"},
        {"a list keeps an empty item's line", "- a\n-\n- b", "\n\n", "a\n\nb"},
        {"a quote and a rule", "> q1\n>\n> q2\n\n---\n\nend", "|", "q1\nq2|end"},
        {"blank passage paragraphs", "```story\n \n```", "\n\n", ""},
        {"code as written", "```\n x\n```", "\n\n", "x"},
    };
    for (Join const& c : cases) {
        EXPECT_EQ(blocks::join(blocks::read(c.markdown, false), c.separator), c.text) << c.name;
    }
}

}  // namespace
}  // namespace workspace::chat::markdown
