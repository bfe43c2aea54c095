// Reading HTML into documents.

#include <gtest/gtest.h>

#include "document/html.h"
#include "document/tests/builders.h"

namespace document {
namespace {

using namespace testing;

// Joins the outlines of the top-level blocks with single spaces. Input that yields no block gives
// an empty string, which is what the rows for an empty list expect.
std::string read(std::string_view html)
{
    std::string out;
    for (Node const& block : html::read(html)) {
        out += (out.empty() ? "" : " ") + show(block);
    }
    return out;
}

struct Case {
    std::string html;
    std::string expected;
};

TEST(Html, CharacterReferences)
{
    // Decoding is one pass over the source: &amp;amp; becomes &amp; and is not decoded again to a
    // bare ampersand.
    EXPECT_EQ(html::tree::decode("a &lt; b &amp;amp; c&#33;&#x1F600;"), "a < b &amp; c!😀");
    // An unknown name, a surrogate code point and a reference without its semicolon stay as they
    // were typed.
    EXPECT_EQ(html::tree::decode("&bogus; &#xD800; &amp"), "&bogus; &#xD800; &amp");
    // A plus sign is accepted in both bases, so decimal +65 and hexadecimal +41 both give A, while
    // a minus sign is not. Names are matched by case, and 0x110000 is one past the last Unicode
    // code point.
    EXPECT_EQ(html::tree::decode("&#+65;&#X+41;&#-65;&AMP;&#x110000;"), "AA&#-65;&AMP;&#x110000;");
    EXPECT_EQ(html::tree::decode("&nbsp;&mdash;&ndash;&lsquo;&rsquo;&ldquo;&rdquo;&hellip;&quot;&apos;"),
              "\u00A0\u2014\u2013\u2018\u2019\u201C\u201D\u2026\"'");
    // Heavy zero padding leaves the reference as typed, although its value is the same 65 that
    // decodes to A above.
    EXPECT_EQ(html::tree::decode("&#0000000065;"), "&#0000000065;");
    // NUL never reaches a document.
    EXPECT_EQ(html::tree::decode("a&#0;b&#x0;"), "a\uFFFDb\uFFFD");
}

TEST(Html, Blocks)
{
    // The outline omits attributes, so h2 prints as heading and a list starting at 3 as
    // orderedList; the Attributes test checks those. In the row with a bold b between a and c, the
    // double space after a shrinks to one kept with a, which removes the space opening the bold
    // text; the bold text's closing space in turn removes the one before c. Space at either end of
    // the paragraph is dropped.
    std::vector<Case> const cases{
        {"a &lt; b &amp;amp; c&#33;&#x1F600;", "paragraph(\"a < b &amp; c!😀\")"},
        {"<p>one</p>two<p>three", R"(paragraph("one") paragraph("two") paragraph("three"))"},
        {"<p>a<div>b</div>c</p>", R"(paragraph("a") paragraph("b") paragraph("c"))"},
        {"<ul><li>a<li>b</ul>", R"(bulletList(listItem(paragraph("a")), listItem(paragraph("b"))))"},
        {"<ol start=3><li>x</ol>", R"(orderedList(listItem(paragraph("x"))))"},
        {"<li>solo</li>", R"(bulletList(listItem(paragraph("solo"))))"},
        {"<ul><li><ul><li>in</li></ul></li></ul>",
         R"(bulletList(listItem(paragraph, bulletList(listItem(paragraph("in"))))))"},
        {"<h2>  Title \n </h2>", R"(heading("Title"))"},
        {"<p> a  <b> b </b> c </p>", R"(paragraph("a ", "b "[bold], "c"))"},
        {"<p>x<br>  y</p>", R"(paragraph("x", hardBreak, " y"))"},
        {"<p>x<br></p>", R"(paragraph("x", hardBreak))"},
        {"<pre>line 1\nline 2\n</pre>", "codeBlock(\"line 1\nline 2\")"},
        {"<pre><b>k</b><br>v</pre>", "codeBlock(\"k\nv\")"},
        {"<pre></pre>", "codeBlock"},
        {"<script>x</script><img src=a>text", R"(paragraph("text"))"},
        {"<a href='javascript:x'>y</a>", R"(paragraph("y"))"},
        {"<a href=mailto:x>y</a>", R"(paragraph("y"[link]))"},
        {"<blockquote></blockquote>", "blockquote(paragraph)"},
        {"<ul></ul>", ""},
        {"<ul>text</ul>", ""},
        {"<hr>", "horizontalRule"},
        {"<p title='a>b'>c</p>", R"(paragraph("b'>c"))"},
        {"<ul><li>a<ul><li>b</ul><li>c</ul>",
         R"(bulletList(listItem(paragraph("a"), bulletList(listItem(paragraph("b")))), listItem(paragraph("c"))))"},
        {"a < b", R"(paragraph("a < b"))"},
        {"<my-tag>x", R"(paragraph("<my-tag>x"))"},
        {"< p>x", R"(paragraph("< p>x"))"},
        {"a<!-- note -->b", R"(paragraph("ab"))"},
        {"x<!-- unterminated <p>y</p>", R"(paragraph("x"))"},
        {"<!DOCTYPE html><html><body><p>x</p></body></html>", R"(paragraph("x"))"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", R"(paragraph("a") paragraph("b"))"},
        {"<p><i>a<b>b</b></i><code><b>c</b></code></p>", R"(paragraph("a"[italic], "b"[bold,italic], "c"[code]))"},
        {"<div>x</span>y</div>", R"(paragraph("xy"))"},
        {"<p>a <span>b</span> c<b>d<ul><li>e</ul></b></p>", R"(paragraph("a b c", "de"[bold]))"},
        {"", ""},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.html), c.expected) << c.html;
    }
}

TEST(Html, Attributes)
{
    // Looks at the first top-level block only; at(0) throws, and so fails the test, when the input
    // yields none.
    auto kind = [](std::string_view html) { return html::read(html).at(0)->kind(); };
    // The property name matches in any case and with spaces around it, but the value must match
    // exactly: Center falls back to Left.
    EXPECT_EQ(kind("<p style='color:red; TEXT-ALIGN : center'>x</p>").align(), TextAlign::Center);
    EXPECT_EQ(kind("<p style='text-align: Center'>x</p>").align(), TextAlign::Left);
    EXPECT_EQ(kind("<h3 style=\"text-align:right\">x</h3>").align(), TextAlign::Right);
    EXPECT_EQ(kind("<h3>x</h3>").level(), 3);
    EXPECT_EQ(kind("<ol start=3><li>x</ol>").start(), 3);
    // A start that does not read as a number, even ' 4' with its leading space, falls back to 1,
    // while one too large is clamped to max_list_start.
    EXPECT_EQ(kind("<ol start=x><li>x</ol>").start(), 1);
    EXPECT_EQ(kind("<ol start=-2><li>x</ol>").start(), -2);
    EXPECT_EQ(kind("<ol start=+4 start=5><li>x</ol>").start(), 4);
    EXPECT_EQ(kind("<ol start=' 4'><li>x</ol>").start(), 1);
    EXPECT_EQ(kind("<ol start=99999999999999999><li>x</ol>").start(), max_list_start);
    // The tree keeps repeated attributes in source order, with names lowercased and a missing
    // value as an empty string. The +4 and 5 row above shows that the first of them decides.
    EXPECT_EQ(html::tree::build("<a HREF = \"x&amp;y\" b c='d' HREF=z>").children.at(0).element->attrs,
              (std::vector<std::pair<std::string, std::string>>{{"href", "x&y"}, {"b", ""}, {"c", "d"}, {"href", "z"}}));
}

TEST(Html, DeepNestingNeitherOverflowsNorYieldsAnUnstorableDocument)
{
    std::string html;
    // The tags are left open, so blocks and marks both nest 100,000 deep at the point where the
    // text stands.
    for (int i = 0; i < 100000; ++i) {
        html += "<blockquote><b>";
    }
    html += "deep";
    std::vector<Node> const blocks = html::read(html);
    ASSERT_EQ(blocks.size(), 1u);
    Document const d(Node::element(NodeKind::doc(), blocks).value());
    // The JSON reader has a nesting limit of its own, so reading the written form back shows that
    // the HTML reader kept the tree shallow enough to store.
    EXPECT_TRUE(Document::from_page_content(d.to_json()));

    std::string lists;
    for (int i = 0; i < 100000; ++i) {
        lists += "<ul><li>";
    }
    EXPECT_EQ(html::read(lists).size(), 1u);
}

}  // namespace
}  // namespace document
