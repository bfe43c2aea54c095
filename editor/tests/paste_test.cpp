// What pastes of plain text, slices and Markdown do to the page.

#include <gtest/gtest.h>

#include "editor/commands/clipboard.h"
#include "editor/markdown/reader.h"
#include "editor/paste/edit.h"
#include "editor/tests/editing_fixture.h"
#include "ui/text_editing/actions.h"

namespace {

using editor::notation::parse;
using editor::notation::print;
using editor::paste::Clipboard;

// Follows pasted content from its clipboard forms to the page it leaves. This helper parses a
// page, runs one paste over its selection and prints the result with its caret, or the refusal's
// message, so that table rows compare plain strings. Other tests call the Markdown detector, the
// reader and the address finder directly, and the last one sends copy, cut and paste actions to an
// editor through the platform clipboard.
std::string pasted(std::string_view page, Clipboard const& clipboard, bool with_slice = true)
{
    auto const p = parse(page);
    auto edit = editor::paste::edit(p.doc, p.anchor, p.head, {}, clipboard, with_slice);
    if (!edit) {
        return "refused: " + edit.error().message();
    }
    return print(edit->transaction.doc(), edit->anchor, edit->head);
}

Clipboard text(std::string_view t) { return Clipboard{std::nullopt, std::string(t)}; }

// CRLF, CR and LF each end a line, and a run of them makes one split, so three newlines between
// words give two paragraphs, not four. A trailing newline still opens an empty paragraph. In a
// code block the line ending stays in the text as a single newline.
TEST(Paste, PlainText)
{
    struct Case {
        std::string_view page;
        std::string_view text;
        std::string_view after;
    } const cases[] = {
        {"<p>a|b</p>", "xy", "<p>axy|b</p>"},
        {"<p>a|b</p>", "one\r\ntwo", "<p>aone</p><p>two|b</p>"},
        {"<p>a|b</p>", "one\n\n\ntwo", "<p>aone</p><p>two|b</p>"},
        {"<p>a|b</p>", "one\n", "<p>aone</p><p>|b</p>"},
        {"<p>a|b</p>", "x\ry", "<p>ax</p><p>y|b</p>"},
        {"<pre>a|b</pre>", "one\r\ntwo", "<pre>aone\ntwo|b</pre>"},
        {"<p><b>a|</b>b</p>", "x", "<p><b>ax</b>|b</p>"},
        {"<p>[ab]</p>", "", "<p>|</p>"},
        // The paste rules mark what plain text spells out.
        {"<p>|</p>", "a **b** c", "<p>a <b>b</b> c|</p>"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(pasted(c.page, text(c.text)), c.after) << c.text;
    }
}

// The address must be the whole text: with more words behind it, the text replaces the selection
// and only the address in it is linked. Code within the selection stays unlinked, which splits the
// link in two around it.
TEST(Paste, ALoneAddressOverASelectionLinksItWhenItsSchemeIsAllowed)
{
    struct Case {
        std::string_view page;
        std::string_view text;
        std::string_view after;
    } const cases[] = {
        {"<p>a [word] b</p>", "example.com", "<p>a [<a href=http://example.com target=_blank rel=noopener noreferrer>word</a>] b</p>"},
        {"<p>[a<code>c</code>b]</p>", "me@example.org",
         "<p>[<a href=mailto:me@example.org target=_blank rel=noopener noreferrer>a</a><code>c</code>"
         "<a href=mailto:me@example.org target=_blank rel=noopener noreferrer>b</a>]</p>"},
        {"<p>a [word] b</p>", "example.com and more",
         "<p>a <a href=http://example.com target=_blank rel=noopener noreferrer>example.com</a> and more| b</p>"},
        {"<pre>[ab]</pre>", "example.com", "<pre>example.com|</pre>"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(pasted(c.page, text(c.text)), c.after) << c.text;
    }
}

TEST(Paste, ACopiedSliceGoesInWholeUnlessPlainTextIsAsked)
{
    auto const source = parse("<p>x[y</p><h2>z]w</h2>");
    // The selection starts inside one block and ends inside another, so when pasted y joins the
    // paragraph before the caret, and z brings its heading to the text after it.
    auto const slice = editor::commands::clipboard::copied_slice(source.doc, source.anchor, source.head).value();
    Clipboard const clipboard{slice, "y\n\nz"};
    EXPECT_EQ(pasted("<p>a|b</p>", clipboard), "<p>ay</p><h2>z|b</h2>");
    EXPECT_EQ(pasted("<p>a|b</p>", clipboard, false), "<p>ay</p><p>z|b</p>");
    // Markdown-looking text of a copied slice is not read as Markdown.
    Clipboard const hashes{slice, "# y"};
    // The slice is not used here, yet its presence alone keeps the hash literal; a similar text
    // with no slice becomes a heading.
    EXPECT_EQ(pasted("<p>|</p>", hashes, false), "<p># y|</p>");
}

// Text read as Markdown does not go through the paste rules as well, or the asterisks left by the
// escapes would turn x italic. A rule at the end is followed by an empty paragraph for the caret,
// and a link with a javascript address keeps only its label.
TEST(Paste, MarkdownIsReadAndItsEscapesStayLiteral)
{
    struct Case {
        std::string_view page;
        std::string_view text;
        std::string_view after;
    } const cases[] = {
        {"<p>|</p>", "# Title\n\nSome *words*", "<h1>Title</h1><p>Some <i>words</i>|</p>"},
        {"<p>|</p>", "- one\n- two", "<ul><li><p>one</p></li><li><p>two|</p></li></ul>"},
        {"<p>|</p>", "# A\n\n\\*x\\*", "<h1>A</h1><p>*x*|</p>"},
        {"<p>|</p>", "# A\n\n---", "<h1>A</h1><hr><p>|</p>"},
        {"<pre>|</pre>", "# A", "<pre># A|</pre>"},
        {"<p>|</p>", "> [click](javascript:alert(1))", "<blockquote><p>click|</p></blockquote>"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(pasted(c.page, text(c.text)), c.after) << c.text;
    }
}

// One line that starts a block is enough, wherever it stands, but inline marks alone do not count;
// the paste rules handle those. Three leading spaces are allowed and four are not, and a heading,
// quote or list marker needs a word behind it.
TEST(Markdown, WhatLooksLikeMarkdown)
{
    struct Case {
        std::string_view text;
        bool looks;
    } const cases[] = {
        {"# word", true},        {"#word", false},          {"#", false},
        {"####### word", false}, {"    # word", false},     {"   # word", true},
        {"> word", true},        {">word", true},           {">  word", false},
        {">", false},            {"- word", true},          {"-word", false},
        {"-   ", false},         {"12. word", true},        {"3) word", true},
        {"12.word", false},      {"```", true},             {"~~~python", true},
        {"***", true},           {"___  ", true},           {"-*-", false},
        {"**bold** and [a](b)", false}, {"plain\r\n- item\r\n", true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(editor::markdown::looks_like(c.text), c.looks) << c.text;
    }
}

// A table keeps its pipes as text and an image leaves its alt text. A list item that opens with a
// list gets an empty paragraph first. A space in a link target undoes the link, and the bare
// address is then linked by itself; angle brackets allow the space, written as %20.
TEST(Markdown, TheReadersBlocks)
{
    struct Case {
        std::string_view text;
        std::string_view blocks;
    } const cases[] = {
        {"```py extra\ncode\n```", "<pre>code</pre>"},
        {"***", "<hr><p></p>"},
        {"one\ntwo", "<p>one two</p>"},
        {"one  \ntwo", "<p>one<br>two</p>"},
        {"![alt](x.png) <span>raw</span>", "<p>alt <span>raw</span></p>"},
        {"| a | b |\n|---|---|", "<p>| a | b | |---|---|</p>"},
        {"- - x", "<ul><li><p></p><ul><li><p>x</p></li></ul></li></ul>"},
        {"~~gone~~ `code`", "<p><s>gone</s> <code>code</code></p>"},
        {"[t](https://e.com/a b)", "<p>[t](<a href=https://e.com/a target=_blank rel=noopener noreferrer>https://e.com/a</a> b)</p>"},
        {"[t](<https://e.com/a b>)", "<p><a href=https://e.com/a%20b target=_blank rel=noopener noreferrer>t</a></p>"},
    };
    for (auto const& c : cases) {
        std::string out;
        for (document::Node const& node : editor::markdown::read(c.text)) {
            out += print(node);
        }
        EXPECT_EQ(out, c.blocks) << c.text;
    }
    // The parser looks at the byte after its text: a ")" there must not finish the link a text
    // cut short leaves open.
    std::string_view const longer = "[a](b) more";
    std::string out;
    for (document::Node const& node : editor::markdown::read(longer.substr(0, 5))) {
        out += print(node);
    }
    EXPECT_EQ(out, "<p>[a](b</p>");
}

// Joined in order, the pieces give back the text, and {} marks one that is not an address. A
// closing bracket is trimmed only when unbalanced, so a_(b) keeps its own, while a final full stop
// or entity is left outside.
TEST(Markdown, BareAddressesAndTheirTrimming)
{
    using editor::markdown::Piece;
    struct Case {
        std::string_view text;
        std::vector<Piece> pieces;
    } const cases[] = {
        {"see www.example.com.", {{"see ", {}}, {"www.example.com", "http://www.example.com"}, {".", {}}}},
        {"(https://e.com/a_(b))", {{"(", {}}, {"https://e.com/a_(b)", "https://e.com/a_(b)"}, {")", {}}}},
        {"https://e.com/?a&amp;", {{"https://e.com/?a", "https://e.com/?a"}, {"&amp;", {}}}},
        {"mail me@e.org now", {{"mail ", {}}, {"me@e.org", "mailto:me@e.org"}, {" now", {}}}},
        {"a!b@e.org", {{"a!", {}}, {"b@e.org", "mailto:b@e.org"}}},
        {"xxhttps://e.com", {{"xx", {}}, {"https://e.com", "https://e.com"}}},
        {"no address", {{"no address", {}}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(editor::markdown::find_addresses(c.text), c.pieces) << c.text;
    }
}

TEST(Clipboard, CopyWritesTextAndSliceAndPasteReadsThemBack)
{
    editor::testing::EditingFixture f("<ul><li><p>[one</p></li><li><p>two]</p></li></ul><p>x<br>y</p><hr><p>z</p>");
    f.act(ui::text_editing::Copy());
    auto item = f.cx.update([](vorn::App& app) { return app.platform().read_from_clipboard(); });
    ASSERT_TRUE(item);
    auto const& entry = std::get<vorn::ClipboardString>(item->entries.at(0));
    EXPECT_EQ(entry.text, "one\n\ntwo");
    ASSERT_TRUE(entry.metadata);
    EXPECT_TRUE(entry.metadata->starts_with("{\"content\":[{\"type\":\"bulletList\""));

    // The list takes up 0 to 16, so 17 is before x and 23 is before z: the cut removes the break
    // and the rule and leaves z in the emptied paragraph.
    f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(17, 23, cx); });
    f.act(ui::text_editing::Cut());
    EXPECT_EQ(f.page(), "<ul><li><p>one</p></li><li><p>two</p></li></ul><p>|z</p>");
    item = f.cx.update([](vorn::App& app) { return app.platform().read_from_clipboard(); });
    EXPECT_EQ(std::get<vorn::ClipboardString>(item->entries.at(0)).text, "x\ny\n\n\xEF\xBF\xBC\n\n");
    f.act(ui::text_editing::Paste());
    EXPECT_EQ(f.page(), "<ul><li><p>one</p></li><li><p>two</p></li></ul><p>x<br>y</p><hr><p>|z</p>");

    // A caret copies nothing and leaves the clipboard alone.
    f.act(ui::text_editing::Cut());
    item = f.cx.update([](vorn::App& app) { return app.platform().read_from_clipboard(); });
    EXPECT_EQ(std::get<vorn::ClipboardString>(item->entries.at(0)).text, "x\ny\n\n\xEF\xBF\xBC\n\n");
}

}  // namespace
