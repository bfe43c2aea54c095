// Reading documents and slices from their stored JSON.

#include <gtest/gtest.h>

#include "document/json_read.h"
#include "document/tests/builders.h"

namespace document::json_read_test {
namespace {

using namespace testing;

// The outline of what a page content reads as, or the error's text.
std::string read(std::string_view text)
{
    // Syntax errors and wrongly shaped records share one message text, so rows built on this
    // helper cannot tell them apart; tests that need the cause read json_error instead.
    auto const d = Document::from_page_content(text);
    return d ? show(*d) : d.error().message();
}

// The attributes are pasted in as raw JSON, which lets a row pass null, an array or an object with
// repeated keys. Doubled braces are literal braces to fmt.
std::string paragraph_with(std::string_view attrs)
{
    return fmt::format(R"({{"type":"doc","content":[{{"type":"paragraph","attrs":{}}}]}})", attrs);
}

// The marks are raw JSON too. The text is a fixed x inside one paragraph, so a fault in the marks
// is reported at doc.content[0].content[0].
std::string text_with_marks(std::string_view marks)
{
    return fmt::format(R"({{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"x",)"
                       R"("marks":{}}}]}}]}})",
                       marks);
}

// Stands for malformed JSON and also for well-formed JSON whose records have the wrong fields or
// field types.
constexpr char const* invalid_json = "the stored document is not valid JSON";
constexpr char const* no_root = "the stored document has no document root";

struct Case {
    std::string text;
    std::string expected;
};

TEST(JsonRead, TheFourShapesOfPageContent)
{
    // The shapes are a doc node, an object whose content holds the document, a string of HTML and
    // a bare array of blocks. An object whose type is absent or null counts as the second; there
    // id and revision are ignored, but a repeated content is refused. An empty content list is
    // filled with one paragraph, while a doc whose content is missing or null is an error. An
    // empty marks list on the root passes, and one that holds a mark does not.
    std::vector<Case> const cases{
        {"", invalid_json},
        {"  \n ", invalid_json},
        {"42", no_root},
        {"true", no_root},
        {"null", no_root},
        {"{\"type\":\"doc\",\"content\":[]} x", invalid_json},
        {R"({"type":"paragraph"})", no_root},
        {R"({"type":"doc"})", "doc: invalid content for doc"},
        {R"({"type":"doc","content":[]})", "doc(paragraph)"},
        {R"({"type":"doc","content":null})", "doc: invalid content for doc"},
        {R"({"content":"<p>hi</p>","id":"x","revision":3})", R"(doc(paragraph("hi")))"},
        {R"({"content":[{"type":"paragraph"}]})", "doc(paragraph)"},
        {R"({"content":{"type":"doc","content":[{"type":"horizontalRule"}]}})", "doc(horizontalRule)"},
        {R"({"content":"<p>a</p>","content":"<p>b</p>"})", invalid_json},
        {R"({"type":null,"content":[{"type":"paragraph"}]})", "doc(paragraph)"},
        {R"({"content":null})", invalid_json},
        {R"("")", "doc(paragraph)"},
        {R"("<p>one</p><p>two</p>")", R"(doc(paragraph("one"), paragraph("two")))"},
        {R"([{"type":"paragraph"},{"type":"paragraph"}])", "doc(paragraph, paragraph)"},
        {"[]", "doc(paragraph)"},
        {R"([{"type":"text","text":"x"}])", "doc: invalid content for doc"},
        {R"({"type":"doc","attrs":{},"content":[]})", "doc: doc has no attributes"},
        {R"({"type":"doc","text":"x","content":[]})", "doc: doc cannot hold text"},
        {R"({"type":"doc","marks":[],"content":[]})", "doc(paragraph)"},
        {R"({"type":"doc","marks":[{"type":"bold"}],"content":[]})", "doc: invalid content for doc"},
    };
    // The input is streamed into the failure message because the rows share this one assertion,
    // and its line number would not tell which row failed.
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
}

TEST(JsonRead, RecordShapesAreStrict)
{
    // An unknown, repeated or wrongly typed field fails the whole read with no path, and so does a
    // node without a type. Null for marks, text or attrs counts as absent. A positional node may
    // stop early, as in the row that gives just a type and attributes, but six entries are one too
    // many. A lone surrogate escape and a byte that is not UTF-8 fail in the same way.
    std::vector<Case> const cases{
        {R"({"type":"doc","content":[{"type":"paragraph","colour":"red"}]})", invalid_json},
        {R"({"type":"doc","content":[{"type":"paragraph","type":"paragraph"}]})", invalid_json},
        {R"({"type":"doc","content":[{"type":"paragraph","content":{}}]})", invalid_json},
        {R"({"type":"doc","content":[{"attrs":null}]})", invalid_json},
        {R"({"type":"doc","content":[{"type":"text","text":5}]})", invalid_json},
        {R"({"type":"doc","content":[{"type":"paragraph","marks":null,"text":null,"attrs":null}]})", "doc(paragraph)"},
        // Positional records: a node as [type, attrs, content, marks, text], a mark as [type, attrs].
        {R"({"type":"doc","content":[["paragraph",null,[["text",null,null,[["bold"]],"x"]]]]})",
         R"(doc(paragraph("x"[bold])))"},
        {R"({"type":"doc","content":[["paragraph",null,null,null,null,null]]})", invalid_json},
        {R"({"type":"doc","content":[["paragraph",["center"]]]})", "doc(paragraph)"},
        {R"({"type":"doc","content":[[]]})", invalid_json},
        // Duplicate keys anywhere are caught, also inside attributes (there: unreadable).
        {paragraph_with(R"({"textAlign":"left","textAlign":"left"})"), "doc.content[0]: unreadable attributes on paragraph"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a\ud800"}]}]})", invalid_json},
        {"{\"type\":\"doc\",\"content\":[{\"type\":\"paragraph\",\"content\":[{\"type\":\"text\",\"text\":\"\xff\"}]}]}",
         invalid_json},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
}

TEST(JsonRead, NodeProblemsCarryTheirPath)
{
    // These records are well formed, so the message names the node by its path: the last row goes
    // through the second block, its paragraph and that paragraph's text, giving
    // doc.content[1].content[0].content[0]. Type names match by case, and doc is not a type a
    // child may have. An empty content list on a text is let through, while a filled one is
    // refused. Where a node has both an unknown type and an unknown mark, the mark is reported.
    std::vector<Case> const cases{
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":""}]}]})",
         "doc.content[0].content[0]: text node without text"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text"}]}]})",
         "doc.content[0].content[0]: text node without text"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a","content":[]}]}]})",
         R"(doc(paragraph("a")))"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a","content":[{"type":"text","text":"b"}]}]}]})",
         "doc.content[0].content[0]: text cannot hold content"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a","attrs":{}}]}]})",
         "doc.content[0].content[0]: text has no attributes"},
        {R"({"type":"doc","content":[{"type":"heading","text":"a"}]})", "doc.content[0]: heading cannot hold text"},
        {R"({"type":"doc","content":[{"type":"Paragraph"}]})", "doc.content[0]: unknown node type `Paragraph`"},
        {R"({"type":"doc","content":[{"type":"doc","content":[]}]})", "doc.content[0]: unknown node type `doc`"},
        {R"({"type":"doc","content":[{"type":"listItem","attrs":{}}]})", "doc.content[0]: listItem has no attributes"},
        {R"({"type":"doc","content":[{"type":"bulletList","content":[{"type":"paragraph"}]}]})",
         "doc.content[0]: invalid content for bulletList"},
        {R"({"type":"doc","content":[{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"heading"}]}]}]})",
         "doc.content[0].content[0]: invalid content for listItem"},
        {R"({"type":"doc","content":[{"type":"wat","marks":[{"type":"glow"}]}]})", "doc.content[0]: unknown mark type `glow`"},
        {R"({"type":"doc","content":[{"type":"paragraph"},{"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"x","marks":[{"type":"bold","attrs":{}}]}]}]}]})",
         "doc.content[1].content[0].content[0]: bold has no attributes"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
}

TEST(JsonRead, NodeAttributes)
{
    auto heading_with = [](std::string_view attrs) {
        return fmt::format(R"({{"type":"doc","content":[{{"type":"heading","attrs":{}}}]}})", attrs);
    };
    // The list carries a valid item, so that its attributes are the only thing in the row that can
    // fail.
    auto list_with = [](std::string_view attrs) {
        return fmt::format(R"({{"type":"doc","content":[{{"type":"orderedList","attrs":{},"content":[)"
                           R"({{"type":"listItem","content":[{{"type":"paragraph"}}]}}]}}]}})",
                           attrs);
    };
    // The outline from show leaves attributes out, so this prints the first block's own: level and
    // alignment for a heading, start and list type for an ordered list, language for a code block.
    // A dash stands for an optional value that is not set.
    auto kind_of = [](std::string_view text) -> std::string {
        auto const d = Document::from_page_content(text);
        if (!d) {
            return d.error().message();
        }
        NodeKind const& kind = d->root()->child(0)->kind();
        switch (kind.type()) {
        case NodeKind::Type::Heading:
            return fmt::format("heading {} {}", kind.level(), text_align_name(kind.align()));
        case NodeKind::Type::OrderedList:
            return fmt::format("list {} {}", kind.start(), kind.list_type().value_or("-"));
        case NodeKind::Type::CodeBlock:
            return fmt::format("code {}", kind.language().value_or("-"));
        // Rows that reach this branch hold a paragraph, whose one attribute to print is its
        // alignment.
        default:
            return fmt::format("{} {}", kind.name(), text_align_name(kind.align()));
        }
    };
    // A value of a readable type but outside the accepted set is unsupported, while a wrong JSON
    // type or an unknown key makes the attributes unreadable: level 7 is the first, level "2" the
    // second. Numbers count by value, so 2.0 is level 2, but 1.5 is no list start. Starts end at
    // 9007199254740991, which is 2 to the power 53 less 1. Null for the whole attributes gives the
    // defaults, yet null for level or textAlign is refused. With both level and textAlign wrong,
    // level is reported.
    std::vector<Case> const cases{
        {heading_with(R"({"level":2.0})"), "heading 2 left"},
        {heading_with(R"({})"), "heading 1 left"},
        {heading_with("null"), "heading 1 left"},
        {heading_with(R"({"level":7})"), "doc.content[0]: unsupported level on heading"},
        {heading_with(R"({"level":0})"), "doc.content[0]: unsupported level on heading"},
        {heading_with(R"({"level":null})"), "doc.content[0]: unsupported level on heading"},
        {heading_with(R"({"level":"2"})"), "doc.content[0]: unreadable attributes on heading"},
        {heading_with(R"({"level":9,"textAlign":"up"})"), "doc.content[0]: unsupported level on heading"},
        {heading_with(R"([ "center", 3 ])"), "heading 3 center"},
        {heading_with(R"("left")"), "doc.content[0]: unreadable attributes on heading"},
        {paragraph_with(R"({"level":1})"), "doc.content[0]: unsupported level on paragraph"},
        {paragraph_with(R"({"level":null})"), "doc.content[0]: unsupported level on paragraph"},
        {paragraph_with(R"({"textAlign":"Center"})"), "doc.content[0]: unsupported textAlign on paragraph"},
        {paragraph_with(R"({"textAlign":""})"), "doc.content[0]: unsupported textAlign on paragraph"},
        {paragraph_with(R"({"textAlign":null})"), "doc.content[0]: unsupported textAlign on paragraph"},
        {paragraph_with(R"({"textAlign":"justify"})"), "paragraph justify"},
        {paragraph_with(R"({})"), "paragraph left"},
        {list_with(R"({"start":-3})"), "list -3 -"},
        {list_with(R"({"start":1.5})"), "doc.content[0]: unsupported start on orderedList"},
        {list_with(R"({"start":9007199254740992})"), "doc.content[0]: unsupported start on orderedList"},
        {list_with(R"({"start":9007199254740991,"type":"a"})"), "list 9007199254740991 a"},
        {list_with(R"({"begin":2})"), "doc.content[0]: unreadable attributes on orderedList"},
        {list_with(R"({})"), "list 1 -"},
        {R"({"type":"doc","content":[{"type":"codeBlock","attrs":{"language":"rust"}}]})", "code rust"},
        {R"({"type":"doc","content":[{"type":"codeBlock","attrs":{"language":null}}]})", "code -"},
        {R"({"type":"doc","content":[{"type":"codeBlock","attrs":{"lang":"c"}}]})",
         "doc.content[0]: unreadable attributes on codeBlock"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(kind_of(c.text), c.expected) << c.text;
    }
}

TEST(JsonRead, Marks)
{
    // Prints the marks of the one text in the order the set holds them, with their attributes in
    // brackets, so a row shows both the ordering and the defaults filled in.
    auto marks_of_text = [](std::string_view marks) -> std::string {
        auto const d = Document::from_page_content(text_with_marks(marks));
        if (!d) {
            return d.error().message();
        }
        MarkSet const& set = d->root()->child(0)->child(0)->marks();
        std::string out;
        for (Mark const& mark : set) {
            out += out.empty() ? "" : " ";
            out += mark.name();
            // The accessor gives a null pointer for a mark of another kind, so a plain mark such
            // as bold prints as its name alone.
            if (auto const* style = mark.as_text_style()) {
                out += fmt::format("({},{})", style->font_size ? font_size_text(*style->font_size) : "-",
                                   style->font_class ? font_class_text(*style->font_class) : "-");
            }
            if (auto const* link = mark.as_link()) {
                // A dash means the value is absent. That keeps a link whose target was stored as
                // null apart from one that never named a target and received _blank.
                out += fmt::format("({},{},{},{})", link->href.value_or("-"), link->target.value_or("-"),
                                   link->rel.value_or("-"), link->class_name.value_or("-"));
            }
        }
        return out;
    };
    // The set has an order of its own: italic then bold comes out as bold italic. A font size may
    // be a number or a string of digits, so 16, 16.0 and "16" all give 16, while 16.5, 15 and
    // "16px" are unsupported and true is unreadable. An unknown key inside the attributes is a
    // fault of that mark, with a path; an unknown key beside type breaks the record's shape and
    // gives the general JSON message. A repeated mark, or code together with italic, is refused as
    // a combination.
    std::vector<Case> const cases{
        {R"([{"type":"italic"},{"type":"bold"}])", "bold italic"},
        {R"([{"type":"textStyle","attrs":{"fontSize":16}}])", "textStyle(16,-)"},
        {R"([{"type":"textStyle","attrs":{"fontSize":"16","fontClass":"mono"}}])", "textStyle(16,mono)"},
        {R"([{"type":"textStyle","attrs":{"fontSize":16.0}}])", "textStyle(16,-)"},
        {R"([{"type":"textStyle"}])", "textStyle(-,-)"},
        {R"([{"type":"textStyle","attrs":{"fontSize":15}}])", "doc.content[0].content[0]: unsupported fontSize on textStyle"},
        {R"([{"type":"textStyle","attrs":{"fontSize":16.5}}])", "doc.content[0].content[0]: unsupported fontSize on textStyle"},
        {R"([{"type":"textStyle","attrs":{"fontSize":"16px"}}])", "doc.content[0].content[0]: unsupported fontSize on textStyle"},
        {R"([{"type":"textStyle","attrs":{"fontSize":-16}}])", "doc.content[0].content[0]: unsupported fontSize on textStyle"},
        {R"([{"type":"textStyle","attrs":{"fontClass":"Serif"}}])", "doc.content[0].content[0]: unsupported fontClass on textStyle"},
        {R"([{"type":"textStyle","attrs":{"fontSize":true}}])", "doc.content[0].content[0]: unreadable attributes on textStyle"},
        {R"([{"type":"link","attrs":{"href":"https://a.b"}}])", "link(https://a.b,_blank,noopener noreferrer,-)"},
        {R"([{"type":"link","attrs":{"href":"/x","target":null,"rel":null}}])", "link(/x,-,-,-)"},
        {R"([{"type":"link"}])", "link(-,_blank,noopener noreferrer,-)"},
        {R"([{"type":"link","attrs":{"href":"javascript:x"}}])", "doc.content[0].content[0]: unsupported href on link"},
        {R"([{"type":"link","attrs":{"href":"x","id":"y"}}])", "doc.content[0].content[0]: unreadable attributes on link"},
        {R"([{"type":"bold"},{"type":"bold"}])", "doc.content[0].content[0]: invalid combination of marks"},
        {R"([{"type":"code"},{"type":"italic"}])", "doc.content[0].content[0]: invalid combination of marks"},
        {R"([{"type":"Bold"}])", "doc.content[0].content[0]: unknown mark type `Bold`"},
        {R"([{"type":"bold","extra":1}])", invalid_json},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(marks_of_text(c.text), c.expected) << c.text;
    }
}

TEST(JsonRead, NeighbouringTextsWithEqualMarksAreJoined)
{
    // The texts a and b both have no marks and become one node; c is bold and stays apart, so the
    // paragraph ends up with two children.
    EXPECT_EQ(read(R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a"},)"
                   R"({"type":"text","text":"b"},{"type":"text","text":"c","marks":[{"type":"bold"}]}]}]})"),
              R"(doc(paragraph("ab", "c"[bold])))");
}

// Texts in the form the writer gives them are most of a page, and are read where they stand; a
// record that only starts like one (a field more, an empty or unterminated text, marks not seen
// before, a depth past the limit) is read and judged like any other, at the same place.
TEST(JsonRead, TextsInTheirStoredFormReadAsAnyOther)
{
    // An unmarked a stands ahead of the records under test. Their paths therefore begin at
    // content[1], and an unmarked text after it must join it, which is why b reads back as ab.
    auto paragraph = [](std::string_view texts) {
        return fmt::format(R"({{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"a"}},{}]}}]}})",
                           texts);
    };
    // Rows put this ahead of a variation of itself, so the same marks have already been met when
    // the record under test is reached.
    std::string_view const bold = R"({"type":"text","marks":[{"type":"bold"}],"text":"b"})";
    // In the last row the stored records are a, bold b, c and the bogus node, so the fault is at
    // index 3. The row before it repeats marks after the text and must fail as a duplicate field,
    // even though the record starts like a plain marked text.
    std::vector<Case> const cases{
        {paragraph(R"({"type":"text","text":"b\"\u00e9"})"), "doc(paragraph(\"ab\"\u00e9\"))"},
        {paragraph(R"({"type":"text","text":"b" })"), R"(doc(paragraph("ab")))"},
        {paragraph(R"({"type":"text","text":""})"), "doc.content[0].content[1]: text node without text"},
        {paragraph(R"({"type":"text","text":"b","attrs":{}})"), "doc.content[0].content[1]: text has no attributes"},
        {paragraph(R"({"type":"text","text":"b","content":[{"type":"text","text":"c"}]})"),
         "doc.content[0].content[1]: text cannot hold content"},
        {paragraph(R"({"type":"text","text":"b","text":"c"})"), invalid_json},
        {paragraph(fmt::format("{},{}", bold, bold)), R"(doc(paragraph("a", "bb"[bold])))"},
        {paragraph(fmt::format(R"({},{{"type":"text","marks":[{{"type":"bold"}}]}})", bold)),
         "doc.content[0].content[2]: text node without text"},
        {paragraph(fmt::format(R"({},{{"type":"text","marks":[{{"type":"bold"}}],"text":"c","marks":[]}})", bold)),
         invalid_json},
        {paragraph(fmt::format(R"({},{{"type":"text","text":"c"}},{{"type":"bogus"}})", bold)),
         "doc.content[0].content[3]: unknown node type `bogus`"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
    // Takes the error without testing for one, so pass it only text that must fail: calling
    // error() on an expected that holds a value is undefined behaviour.
    auto const why = [](std::string const& text) { return Document::from_page_content(text).error().json_error; };
    std::string const unterminated = R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"b)";
    // The string runs to the end of the input, so the offset reported is the length of the text.
    EXPECT_EQ(why(unterminated), fmt::format("unterminated string at offset {}", unterminated.size()));
    EXPECT_EQ(why(paragraph(R"({"type":"text","text":"b","text":"c"})")), "duplicate field `text`");

    // A text one level deeper than the reader allows, at the bottom of a bare list of blocks (read
    // as it comes, with nothing skipped over it first).
    std::string deep = R"({"type":"paragraph","content":[{"type":"text","text":"x"}]})";
    // Each blockquote adds two JSON levels, its object and its content array. The outer list is
    // level 1, the 62 blockquotes fill levels 2 to 125, the paragraph and its array are 126 and
    // 127, and the text object is level 128, the first one refused.
    for (int i = 0; i < 62; ++i) {
        deep = fmt::format(R"({{"type":"blockquote","content":[{}]}})", deep);
    }
    std::string const blocks = "[" + deep + "]";
    // The fault is placed at the opening brace of the text record, which occurs once in the input,
    // so find gives its offset.
    EXPECT_EQ(why(blocks), fmt::format("recursion limit exceeded at offset {}", blocks.find(R"({"type":"text")")));
}

TEST(JsonRead, NestingLimitAndTheWriterAgree)
{
    // The deepest tree the model builds, with a marked link at the bottom, reads back from its own
    // stored form, also inside a page payload and as a slice.
    MarkSet const link = marks_of({Mark::link(Link::create("https://x"))});
    Node inner = p(t("deep", link));
    // Wraps until one level is left, which the doc node takes below. Changing the bound would
    // either leave the tree short of the limit or make value() throw where the model refuses the
    // depth.
    while (inner->height() < max_node_depth - 1) {
        inner = Node::element(NodeKind::blockquote(), {inner}).value();
    }
    Document const deepest(Node::element(NodeKind::doc(), {inner}).value());
    std::string const stored = deepest.to_json();
    EXPECT_EQ(Document::from_page_content(stored).value(), deepest);
    // The payload object puts one more JSON level around the same tree, so the reader's limit must
    // leave room for it beyond what the deepest document needs.
    EXPECT_EQ(Document::from_page_content(R"({"content":)" + stored + "}").value(), deepest);
    Slice const slice({deepest.root()->child(0)}, 0, 0);
    EXPECT_EQ(Slice::from_json(slice.to_json()).value(), slice);

    std::string nested = "{\"type\":\"doc\",\"content\":[";
    // Seventy blockquotes at two levels each, with the two levels of the root, come to 142 open
    // brackets and braces, more than the 127 the reader allows.
    for (int i = 0; i < 70; ++i) {
        nested += "{\"type\":\"blockquote\",\"content\":[";
    }
    EXPECT_EQ(read(nested), invalid_json);
    auto const syntax = [](std::string const& text) { return json::read::parse(text).error().json_error; };
    // At 127 arrays the depth is accepted and the fault found is one of shape: the outer array is
    // a list of blocks, its element is a positional node, and that node's type is an array instead
    // of a string.
    EXPECT_EQ(syntax(std::string(127, '[') + std::string(127, ']')), "a node needs a string type");
    // One array more fails on depth. The 128th bracket stands at offset 127, counted from zero,
    // and this fault is reported although the shape fault above is present here too.
    EXPECT_EQ(syntax(std::string(128, '[') + std::string(128, ']')), "recursion limit exceeded at offset 127");
}

// A page repeats the same few marks and attributes thousands of times, and the reader takes what it
// made of their bytes before where the same bytes come again. What they mean still depends on where
// they stand: on the node type that holds them, on whether the root holds them, and on how deep
// they nest.
TEST(JsonRead, RepeatedMarksAndAttributesAreJudgedWhereTheyStand)
{
    // This local doc hides the builder of the same name for the rest of the test; it makes stored
    // JSON, not a Document.
    auto doc = [](std::string_view content) { return fmt::format(R"({{"type":"doc","content":[{}]}})", content); };
    auto text = [](std::string_view marks) {
        return fmt::format(R"({{"type":"text","marks":{},"text":"x"}})", marks);
    };
    std::string_view const bold = R"([{"type":"bold"}])";
    std::string_view const link = R"([{"type":"link","attrs":{"href":"https://x"}}])";
    std::string const bold_text = fmt::format(R"({{"type":"paragraph","content":[{}]}})", text(bold));

    // The text's link nests as deep as the reader allows only inside sixty blockquotes.
    std::string deep = fmt::format(R"({{"type":"paragraph","content":[{}]}})", text(link));
    // Counted from the root, the doc and its array take 2 levels, the blockquotes 120, the
    // paragraph and its array 2, and the text, its marks array, the mark and its attributes 4,
    // which is 128 and one too many.
    for (int i = 0; i < 60; ++i) {
        deep = fmt::format(R"({{"type":"blockquote","content":[{}]}})", deep);
    }
    // Each row with a fault first shows the same bytes where they are accepted. Level 2 suits the
    // heading but not the paragraph after it, and bold suits a text but not the root or a
    // paragraph. In the last row the link's attributes are met at level 8 and then at level 128,
    // and the second must fail although the first was read.
    std::vector<Case> const cases{
        {doc(R"({"type":"heading","attrs":{"textAlign":"left","level":2}},)"
             R"({"type":"paragraph","attrs":{"textAlign":"left","level":2}})"),
         "doc.content[1]: unsupported level on paragraph"},
        {doc(R"({"type":"paragraph","attrs":{"textAlign":"center"}},{"type":"heading","attrs":{"textAlign":"center"}})"),
         "doc(paragraph, heading)"},
        {doc(bold_text + "," + bold_text), R"(doc(paragraph("x"[bold]), paragraph("x"[bold])))"},
        {fmt::format(R"({{"type":"doc","content":[{}],"marks":{}}})", bold_text, bold), "doc: invalid content for doc"},
        {doc(fmt::format(R"({{"type":"paragraph","content":[{}]}},{{"type":"paragraph","marks":{}}})", text(bold), bold)),
         "doc: invalid content for doc"},
        {doc(fmt::format(R"({{"type":"paragraph","content":[{}]}},{})", text(link), deep)), invalid_json},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
    // Relies on the row with the deep link being the last one; a row added after it would be
    // checked here in its place. The general message cannot show that depth was the cause, so the
    // detailed one is read.
    auto const too_deep = json::read::parse(cases.back().text);
    ASSERT_FALSE(too_deep);
    EXPECT_TRUE(too_deep.error().json_error.starts_with("recursion limit exceeded")) << too_deep.error().json_error;
}

TEST(JsonRead, SaysWhyATextIsNotJson)
{
    // Hides the outer Case inside this test, because what a row expects here is the detailed cause
    // and not an outline or a message.
    struct Case {
        std::string text;
        std::string why;
    };
    Case const cases[] = {
        {"", "unexpected end of input at offset 0"},
        {"[1,]", "expected value at offset 3"},
        {"[-x]", "expected value at offset 1"},
        {"[1.]", "expected a digit at offset 3"},
        {"[1e400]", "number out of range at offset 6"},
        {"{1:2}", "expected a key at offset 1"},
        {"{\"a\" 1}", "expected ':' at offset 5"},
        {"[1 2]", "expected ',' or ']' at offset 3"},
        {"{\"a\":1 2}", "expected ',' or '}' at offset 7"},
        {"\"a\nb\"", "control character in string at offset 2"},
        {"\"\\q\"", "invalid escape at offset 3"},
        {"\"\\u12", "unexpected end of input at offset 3"},
        {"\"\\udc00\"", "lone trailing surrogate at offset 7"},
        {"\"\\ud800x\"", "lone leading surrogate at offset 7"},
        {"\"a\\", "unterminated string at offset 3"},
        {"[] x", "trailing characters at offset 3"},
        {"\"\xff\"", "the text is not well-formed UTF-8"},
    };
    for (auto const& c : cases) {
        // The local name hides the helper read, which would give only the general message.
        auto const read = json::read::parse(c.text);
        // An assertion that stops the test, because the lines after it take the error and need the
        // parse to have failed.
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error().kind, DocumentError::Kind::InvalidJson) << c.text;
        EXPECT_EQ(read.error().json_error, c.why) << c.text;
    }
}

// The reader goes through the text once, building as it reads, so a record whose fields come in
// another order (its type last, its attributes before its type, a payload's content before the
// payload's type) must read as the same record, and its faults must be said in the same order: the
// JSON's, then the stored shape's, then a node's own before its children's.
TEST(JsonRead, FieldOrderChangesNeitherTheReadingNorWhichFaultIsSaid)
{
    // Here expected holds a second stored text, not an outline: the same record with its fields in
    // the usual order.
    std::vector<Case> const same{
        {R"({"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"doc"})",
         R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]})"},
        {R"({"type":"doc","content":[{"attrs":{"level":2,"textAlign":"center"},"content":[{"type":"text","text":"h"}],"type":"heading"}]})",
         R"({"type":"doc","content":[{"type":"heading","attrs":{"textAlign":"center","level":2},"content":[{"type":"text","text":"h"}]}]})"},
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"text":"a","marks":[{"attrs":{"href":"https://x"},"type":"link"}],"type":"text"}]}]})",
         R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"https://x"}}],"text":"a"}]}]})"},
        {R"({"content":[{"type":"paragraph"}],"type":"doc"})", R"({"type":"doc","content":[{"type":"paragraph"}]})"},
        {R"({"title":"x","content":{"content":[{"type":"horizontalRule"}],"type":"doc"}})",
         R"({"type":"doc","content":[{"type":"horizontalRule"}]})"},
    };
    for (Case const& c : same) {
        EXPECT_EQ(read(c.text), read(c.expected)) << c.text;
        // Two texts that both failed to parse would give equal strings and pass the comparison
        // above, so the general JSON message is ruled out separately.
        EXPECT_NE(read(c.text), invalid_json) << c.text;
    }
    // The reader cannot settle on the first node fault it meets. In the first row the bogus child
    // is read before the attributes that condemn its parent, and the parent's fault still wins; in
    // the rows with text 1, a shape fault in a later sibling replaces a node fault already found.
    std::vector<Case> const faults{
        // A node's own fault, found when its record ends, before the fault of a child read earlier.
        {R"({"type":"doc","content":[{"content":[{"type":"bogus"}],"type":"blockquote","attrs":{}}]})",
         "doc.content[0]: blockquote has no attributes"},
        {R"({"type":"doc","content":[{"content":[{"type":"bogus"}],"marks":[{"type":"nope"}],"type":"paragraph"}]})",
         "doc.content[0]: unknown mark type `nope`"},
        // The first failing child, whatever its siblings after it hold.
        {R"({"type":"doc","content":[{"type":"bogus"},{"type":"paragraph","attrs":{"level":1}}]})",
         "doc.content[0]: unknown node type `bogus`"},
        // A fault of the shape anywhere, even after a node's problem, and of the JSON after both.
        {R"({"type":"doc","content":[{"type":"bogus"},{"type":"text","text":1}]})", invalid_json},
        {R"({"type":"doc","content":[{"type":"bogus"},{"type":"text","text":1}])", invalid_json},
        // A text node's content is refused whole; what it holds is not read as nodes.
        {R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a","content":[{"type":"bogus"}]}]}]})",
         "doc.content[0].content[0]: text cannot hold content"},
    };
    for (Case const& c : faults) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
    // Which shape fault is the reader's account: a record's own fields before what they hold.
    std::vector<Case> const accounts{
        {R"({"type":"doc","content":[{"type":1}],"extra":1})", "unknown field `extra`"},
        {R"({"type":"doc","content":[{"type":"text","text":1}],"marks":5})", "text must be a string"},
        {R"({"type":"doc","marks":[{"attrs":{}}],"content":{}})", "content must be an array"},
        {R"({"type":"doc","bogus":1,"type":"doc"})", "duplicate field `type`"},
    };
    for (Case const& c : accounts) {
        auto const page = Document::from_page_content(c.text);
        ASSERT_FALSE(page) << c.text;
        EXPECT_EQ(page.error().json_error, c.expected) << c.text;
    }
}

TEST(SliceRead, ReadsAndChecksOpenDepths)
{
    // Prints the two open depths and then the outline of each node, so a row checks the depths as
    // stored along with the content.
    auto read_slice = [](std::string_view text) -> std::string {
        auto const slice = Slice::from_json(text);
        if (!slice) {
            return slice.error().message();
        }
        std::string out = fmt::format("{} {}", slice->open_start(), slice->open_end());
        for (Node const& node : slice->content()) {
            out += " " + show(node);
        }
        return out;
    };
    // An open depth counts the nodes cut through at that end, so a paragraph holding a text allows
    // 1 but not 2. Left-out fields default to zero and no content, whereas null is refused, and so
    // is 1.0, although a heading's level may be written 2.0. The positional form is content,
    // openStart, openEnd. With openStart 2 the empty blockquote lies on the cut and passes; with 1
    // it is closed and must have content. Being open excuses missing content, not content of the
    // wrong kind: a text directly in a list item still fails.
    std::vector<Case> const cases{
        {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}],"openStart":1})", R"(1 0 paragraph("a"))"},
        {R"({"content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}],"openStart":2})",
         "doc: invalid content for slice"},
        {R"({"content":[{"type":"paragraph"}],"openEnd":2})", "doc: invalid content for slice"},
        {"{}", "0 0"},
        {R"({"content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]})", R"(0 0 "ab")"},
        {R"({"content":[],"openStart":-1})", invalid_json},
        {R"({"content":[],"openStart":1.0})", invalid_json},
        {R"({"content":null})", invalid_json},
        {R"({"content":[],"openEnd":null})", invalid_json},
        {R"({"content":[],"extra":1})", invalid_json},
        {R"({"content":[],"content":[]})", invalid_json},
        {R"([[{"type":"paragraph"}],1,1])", "1 1 paragraph"},
        {R"({"content":[{"type":"paragraph","content":[{"type":"text"}]}]})", "doc.content[0].content[0]: text node without text"},
        // Nodes cut open may hold part of their content (what a copy from inside a list item
        // makes); closed nodes may not.
        {R"({"content":[{"type":"listItem","content":[{"type":"blockquote","content":[]}]},{"type":"listItem"}],"openStart":2,"openEnd":1})",
         "2 1 listItem(blockquote) listItem"},
        {R"({"content":[{"type":"listItem","content":[{"type":"blockquote"}]}],"openStart":1})",
         "doc.content[0].content[0]: invalid content for blockquote"},
        {R"({"content":[{"type":"listItem","content":[{"type":"text","text":"x"}]}],"openStart":1})",
         "doc.content[0]: invalid content for listItem"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read_slice(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace document::json_read_test
