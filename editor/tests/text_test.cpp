// Typing, deleting and building elements.

#include "editor/commands/text.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace {

using namespace editor;
using editor::notation::parse;
using editor::notation::print;

// Prints the edited document together with its selection, so one string comparison checks both the
// content and where the caret landed.
std::string after(commands::Edit const& edit) { return print(edit.transaction.doc(), edit.anchor, edit.head); }

document::MarkSet bold() { return document::MarkSet().with(document::Mark::bold()); }

TEST(InsertText, TypedTextFollowsTheBlockItLandsIn)
{
    struct Case {
        std::string_view before;
        std::string_view text;
        bool bold;
        std::string_view expected;
    };
    // In a paragraph each line feed becomes a `<br>` carrying the given marks, while in `<pre>` it
    // stays a plain character and the marks are dropped. A carriage return never reaches the page:
    // "\r\n" gives one break and "\r\r" inserts nothing.
    Case const cases[] = {
        {"<p>a|c</p>", "b", false, "<p>ab|c</p>"},
        {"<p>a|</p>", "\n", true, "<p>a<b><br></b>|</p>"},  // a lone line feed is a marked hard break
        {"<p>|</p>", "word\r\n", false, "<p>word<br>|</p>"},
        {"<p>|</p>", "one\ntwo", true, "<p><b>one</b><b><br></b><b>two</b>|</p>"},
        {"<pre>|</pre>", "one\r\ntwo", true, "<pre>one\ntwo|</pre>"},  // code takes unmarked text
        {"<pre>|</pre>", "\r\r", false, "<pre>|</pre>"},
        {"<p>a[b</p><p>c]d</p>", "X", false, "<p>aX|d</p>"},  // joins first, then inserts
        {"<p>x😀|</p>", "é", false, "<p>x😀é|</p>"},
        {"<p>a|b</p>", "", false, "<p>a|b</p>"},
    };
    for (Case const& c : cases) {
        auto page = parse(c.before);
        auto edit = commands::insert_text(page.doc, page.anchor, page.head, c.text, c.bold ? bold() : document::MarkSet{});
        // Stops the whole test at the first failing case, since `*edit` below needs a value.
        ASSERT_TRUE(edit) << c.before << ": " << edit.error().message();
        EXPECT_EQ(after(*edit), c.expected) << c.before << " + " << c.text;
        EXPECT_EQ(edit->history_kind, commands::HistoryKind::Typing);
        EXPECT_FALSE(edit->stored_marks);
    }
}

TEST(InsertText, AnEmptyStringAddsNoStep)
{
    auto page = parse("<p>a|b</p>");
    auto edit = commands::insert_text(page.doc, page.anchor, page.head, "", {});
    ASSERT_TRUE(edit);
    // Success with no steps is distinct from an error: the caller still gets a usable edit.
    EXPECT_TRUE(edit->transaction.steps().empty());
}

TEST(InsertText, APositionOutsideTheDocumentIsAnError)
{
    auto page = parse("<p>ab</p>");
    // The page is one paragraph of two characters, so position 40 lies far past its end.
    auto edit = commands::insert_text(page.doc, 40, 40, "x", {});
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.error().kind, document::ReplaceError::Kind::Position);
}

TEST(DeleteSelection, ACaretGivesAnEmptyTransactionAndARangeOneStep)
{
    auto page = parse("<p>a|b</p>");
    auto none = commands::delete_selection(page.doc, page.anchor, page.head);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->steps().empty());

    // The head stands before the anchor here, so a backward selection must delete the same text as
    // a forward one. Removing "b" and "c" across the paragraph boundary also joins the two blocks,
    // all in a single step.
    auto two = parse("<p>a]b</p><p>c[d</p>");
    auto joined = commands::delete_selection(two.doc, two.anchor, two.head);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->steps().size(), 1u);
    EXPECT_EQ(print(joined->doc()), "<p>ad</p>");
}

TEST(DeleteRange, LandsTheCaretAtTheStart)
{
    auto page = parse("<p>a[bc]d</p>");
    auto edit = commands::delete_range(page.doc, page.anchor, page.head);
    ASSERT_TRUE(edit);
    EXPECT_EQ(after(*edit), "<p>a|d</p>");
    // Deletions carry their own history kind, different from the `Typing` that `insert_text`
    // reports.
    EXPECT_EQ(edit->history_kind, commands::HistoryKind::Deleting);
}

TEST(Element, ASchemaRefusalIsInvalidContent)
{
    auto paragraph = notation::doc("<p>a</p>").root()->child(0);
    auto item = commands::element(document::NodeKind::list_item(), {paragraph});
    ASSERT_TRUE(item);
    // The same paragraph was accepted inside a list item just above, so only the parent's kind can
    // cause this refusal: a bullet list does not take a paragraph directly.
    auto refused = commands::element(document::NodeKind::bullet_list(), {paragraph});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, document::ReplaceError::Kind::InvalidContent);
}

}  // namespace
