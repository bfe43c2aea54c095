// Writing documents and slices as stored JSON.

#include <gtest/gtest.h>

#include "document/json.h"
#include "document/tests/builders.h"

namespace document {
namespace {

using namespace testing;

// Compares the JSON written for documents, single nodes and slices with exact expected strings, so
// a change in member order, in null attributes or in escaping shows as a failed comparison. Most
// trees come from the builders or from Node::element_node, so the writer can also be given values
// that a stored page may not hold. The last test sends such output back through
// Document::from_page_content, tying the writer to the reader.
TEST(JsonWrite, KeepsTheMemberOrderOfTheStoredForm)
{
    EXPECT_EQ(Document::empty().to_json(), R"({"type":"doc","content":[{"type":"paragraph","attrs":{"textAlign":"left"}}]})");

    Node const heading = Node::element_node(NodeKind::heading(TextAlign::Right, 2), {t("Hi")});
    // The start of 0 is written out like any other number, and the list's "type" appears as null
    // although nothing here sets it.
    Node const list = Node::element_node(NodeKind::ordered_list(0), {li(p())});
    Node const block = Node::element_node(NodeKind::code_block(), {});
    EXPECT_EQ(Document(el(NodeKind::doc(), heading, list, block)).to_json(),
              R"({"type":"doc","content":[)"
              R"({"type":"heading","attrs":{"textAlign":"right","level":2},"content":[{"type":"text","text":"Hi"}]},)"
              R"({"type":"orderedList","attrs":{"start":0,"type":null},"content":[{"type":"listItem","content":[)"
              R"({"type":"paragraph","attrs":{"textAlign":"left"}}]}]},)"
              R"({"type":"codeBlock","attrs":{"language":null}}]})");
}

TEST(JsonWrite, WritesMarksInRankOrderWithAllTheirAttributes)
{
    // Bold goes in first, yet the link is written first: the order comes from the set's ranking,
    // not from the order of the calls.
    MarkSet const marks = MarkSet().with(Mark::bold()).with(Mark::link(Link::create("https://x.y")));
    EXPECT_EQ(json::to_json(t("a", marks)), R"({"type":"text","marks":[{"type":"link","attrs":{"href":"https://x.y","target":"_blank",)"
                                                R"("rel":"noopener noreferrer","class":null}},{"type":"bold"}],"text":"a"})");

    EXPECT_EQ(json::to_json(t("b", marks_of({Mark::text_style({FontSize::S16, std::nullopt})}))),
              R"({"type":"text","marks":[{"type":"textStyle","attrs":{"fontSize":"16","fontClass":null}}],"text":"b"})");
}

TEST(JsonWrite, EscapesStringsAsJson)
{
    EXPECT_EQ(json::to_json(t("\"q\" \\ \n\t\x01 é😀")), "{\"type\":\"text\",\"text\":\"\\\"q\\\" \\\\ \\n\\t\\u0001 é😀\"}");
}

TEST(JsonWrite, PrettyFormIndentsByTwoSpaces)
{
    // The raw string is compared character by character, so its lines must stay at this
    // indentation, with no newline after the last brace.
    EXPECT_EQ(Document::empty().to_pretty_json(), R"({
  "type": "doc",
  "content": [
    {
      "type": "paragraph",
      "attrs": {
        "textAlign": "left"
      }
    }
  ]
})");
}

TEST(JsonWrite, SliceWritesOpenDepthsOnlyWhenNotZero)
{
    // An empty slice still writes its "content" array, whereas the empty paragraph in the first
    // test leaves the member out.
    EXPECT_EQ(Slice().to_json(), R"({"content":[]})");
    EXPECT_EQ(Slice({p("a")}, 1, 2).to_json(),
              R"({"content":[{"type":"paragraph","attrs":{"textAlign":"left"},"content":[{"type":"text","text":"a"}]}],)"
              R"("openStart":1,"openEnd":2})");
}

TEST(JsonWrite, NeverWritesWhatTheReaderRefuses)
{
    // A link to a refused scheme keeps its text without the link; a heading level outside 1 to 6
    // is written as the nearest; an empty text node is left out.
    MarkSet const unsafe = marks_of({Mark::link(Link::create("javascript:alert(1)")), Mark::italic()});
    Node const heading = Node::element_node(NodeKind::heading(TextAlign::Left, 9), {t("x", unsafe), t("")});
    Document const d(el(NodeKind::doc(), heading));
    EXPECT_EQ(d.to_json(), R"({"type":"doc","content":[{"type":"heading","attrs":{"textAlign":"left","level":6},)"
                           R"("content":[{"type":"text","marks":[{"type":"italic"}],"text":"x"}]}]})");
    // Only acceptance is checked here; the page read back is not compared with d.
    EXPECT_TRUE(Document::from_page_content(d.to_json()));
}

}  // namespace
}  // namespace document
