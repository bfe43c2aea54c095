// The companion's formatting and rewriting of passages.

#include <gtest/gtest.h>

#include "editor/agent/format.h"
#include "editor/agent/rewrite.h"
#include "editor/tests/agent_outcome.h"
#include "editor/tests/editing_fixture.h"

namespace {

using editor::Editor;
using editor::agent::AgentError;
using editor::agent::PassageEdit;
using editor::agent::format::BlockFormat;
using editor::agent::format::Passage;
using editor::agent::format::PassageFormat;
using editor::notation::print;
using editor::testing::EditingFixture;
using editor::testing::error;
using editor::testing::outcome;
using Kind = AgentError::Kind;
using Ctx = vorn::Context<Editor>;

// Sets the block format alone, leaving marks and alignment out of the request.
PassageFormat block(BlockFormat::Kind kind, std::uint8_t level = 1) { return {.block = BlockFormat{kind, level}}; }

document::Mark link(char const* href) { return document::Mark::link(document::Link{.href = href}); }

// Asking for a format means the passage should end up with it, however it started. An item already
// in a bullet list stays there, where a toolbar's toggle would lift it out.
TEST(FormatPassages, BlockFormatsNeverToggleOff)
{
    struct Case {
        char const* page;
        std::vector<Passage> passages;
        PassageFormat format;
        std::string expected;
    };
    using K = BlockFormat::Kind;
    // Neighbouring paragraphs go into one shared quote, but an unnamed paragraph between them
    // splits it in two. Turning the nested heading into a paragraph takes it out of both list and
    // quote, and the "x" beside it loses its list but keeps the quote. When one passage is
    // missing, the found one is not formatted either.
    std::vector<Case> const cases{
        {"<ul><li><p>item|</p></li></ul>", {{"item"}}, block(K::BulletList), "<ul><li><p>item</p></li></ul>"},
        {"<blockquote><p>q|</p></blockquote>", {{"q"}}, block(K::Quote), "<blockquote><p>q</p></blockquote>"},
        {"<h2>Title|</h2>", {{"Title"}}, block(K::Heading, 2), "<h2>Title</h2>"},
        {"<ul><li><p>item|</p></li></ul>", {{"item"}}, block(K::OrderedList), "<ol><li><p>item</p></li></ol>"},
        {"<blockquote><ul><li><p>x</p><h2>head|</h2></li></ul></blockquote>", {{"head"}}, block(K::Paragraph),
         "<blockquote><p>x</p></blockquote><p>head</p>"},
        {"<p>one|</p><p>two</p>", {{"one"}, {"two"}}, block(K::Quote), "<blockquote><p>one</p><p>two</p></blockquote>"},
        {"<p>one|</p><p>mid</p><p>two</p>",
         {{"one"}, {"two"}},
         block(K::Quote),
         "<blockquote><p>one</p></blockquote><p>mid</p><blockquote><p>two</p></blockquote>"},
        {"<p>left|</p>", {{"left"}}, {.alignment = document::TextAlign::Center}, "<p center>left</p>"},
        // Pages store headings of levels 1 to 6 only.
        {"<p>title|</p>", {{"title"}}, block(K::Heading, 7), error(Kind::Unformattable)},
        {"<p>title|</p>", {{"title"}}, block(K::Heading, 0), error(Kind::Unformattable)},
        {"<p>some words|</p>", {{"words"}}, {.add = {document::Mark::bold()}}, "<p>some <b>words</b></p>"},
        {"<pre>code|</pre>", {{"code"}}, {.add = {document::Mark::italic()}}, error(Kind::Unformattable)},
        {"<p>one|</p>", {{"one"}, {"missing"}}, block(K::Quote), error(Kind::NotFound)},
        // The link's address comes from the service: one that could run script is refused.
        {"<p>click here|</p>", {{"click"}}, {.add = {link("javascript:alert(1)")}}, error(Kind::Unformattable)},
        {"<p>click here|</p>", {{"click"}}, {.add = {link("https://a.example")}}, "<p><a href=https://a.example>click</a> here</p>"},
        {"<p><a href=https://old.example>word</a>|</p>",
         {{"word"}},
         {.remove = {link("https://old.example")}, .add = {link("https://new.example")}},
         "<p><a href=https://new.example>word</a></p>"},
    };
    for (Case const& c : cases) {
        EditingFixture f(c.page);
        // Printed from the fixture's document because the case's text also holds the caret mark,
        // which print leaves out.
        std::string const before = print(f.read().document());
        auto const result = f.update([&](Editor& e, Ctx& cx) { return e.format_passages("k", c.passages, c.format, cx); });
        EXPECT_EQ(outcome(f, result), c.expected) << c.page;
        // Covers two outcomes: a refusal, and a success that found the format already there.
        // Neither may queue a change, or the companion's next undo would have nothing to take
        // back.
        if (!result || print(f.read().document()) == before) {
            EXPECT_EQ(print(f.read().document()), before);
            EXPECT_TRUE(f.read().agent_changes().empty()) << c.page;
        }
    }
}

// One request both adds a mark and changes the block, which here also pulls the heading out of its
// list and quote. A single undo by key restores the list, the quote and the heading's level
// together.
TEST(FormatPassages, IsOneChangeTheCompanionCanUndo)
{
    EditingFixture f("<blockquote><ul><li><p>x</p><h2>head|</h2></li></ul></blockquote><p>next</p>");
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) {
        return e.format_passages("fmt", {{"head"}},
                                 {.add = {document::Mark::italic()}, .block = BlockFormat{BlockFormat::Kind::Paragraph}},
                                 cx);
    }));
    EXPECT_EQ(print(f.read().document()), "<blockquote><p>x</p></blockquote><p><i>head</i></p><p>next</p>");
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.undo_agent_change("fmt", cx); }));
    EXPECT_EQ(print(f.read().document()), "<blockquote><ul><li><p>x</p><h2>head</h2></li></ul></blockquote><p>next</p>");
}

// Only what differs between passage and new text is replaced, so in "The cat sat." the italics
// around "cat" stay and "dog" is plain like the word it replaces. Text added at the end takes the
// marks before it ("a b c" gives a bold "b c"), and text added at the front takes those after it,
// where replacing passages refuses.
TEST(RewritePassages, NewTextTakesTheMarksOfWhatItReplaces)
{
    struct Case {
        char const* page;
        std::vector<PassageEdit> edits;
        std::string expected;
    };
    // One line feed becomes a break and two start a new block of the same kind, so a split heading
    // gives two headings. An empty text removes its paragraph, except where that would leave the
    // page or a list item with no block; there an empty paragraph stays. "one two" and "two three"
    // share a word and are refused, while separate passages may be listed in any order.
    std::vector<Case> const cases{
        {"<p><i>The </i>cat<i> sat.</i>|</p>", {{{}, "The cat sat.", "The dog sat."}}, "<p><i>The </i>dog<i> sat.</i></p>"},
        {"<p>one two three|</p>", {{{}, "two", "2\n2"}}, "<p>one 2<br>2 three</p>"},
        {"<p>one two three|</p>", {{{}, "two", "2\n\n2"}}, "<p>one 2</p><p>2 three</p>"},
        {"<h2>one two|</h2>", {{{}, "two", "a\n\nb"}}, "<h2>one a</h2><h2>b</h2>"},
        {"<p>gone|</p><p>kept</p>", {{{}, "gone", ""}}, "<p>kept</p>"},
        {"<p>only|</p>", {{{}, "only", ""}}, "<p></p>"},
        {"<ul><li><p>item|</p></li></ul><p>x</p>", {{{}, "item", ""}}, "<ul><li><p></p></li></ul><p>x</p>"},
        {"<p>a <b>b</b>|</p>", {{{}, "a b", "a b c"}}, "<p>a <b>b c</b></p>"},
        {"<p><b>b</b> a|</p>", {{{}, "b a", "x b a"}}, "<p><b>x b</b> a</p>"},
        {"<p>one two three|</p>", {{{}, "one two", "1 2"}, {{}, "two three", "2 3"}}, error(Kind::Overlapping)},
        {"<p>One. Two.|</p>", {{{}, "Two.", "2."}, {{}, "One.", "1."}}, "<p>1. 2.</p>"},
    };
    for (Case const& c : cases) {
        EditingFixture f(c.page);
        auto const result = f.update([&](Editor& e, Ctx& cx) { return e.rewrite_passages("k", c.edits, cx); });
        EXPECT_EQ(outcome(f, result), c.expected) << c.page;
    }
}

TEST(RewritePassages, OneChangeWithTheCaretAfterTheLaterPassageAndFreshInk)
{
    EditingFixture f("<p>|One. Two. Three.</p>");
    std::size_t const entries = f.read().history().undo().size();
    auto const result = f.update([](Editor& e, Ctx& cx) {
        return e.rewrite_passages("k", {{{}, "Two.", "2."}, {{}, "One.", "1."}}, cx);
    });
    ASSERT_TRUE(result);
    // Counts the passages rewritten, though together they are one undo step.
    EXPECT_EQ(*result, 2u);
    // The caret goes after the passage that stands later on the page, "2.", even though it was
    // listed first.
    EXPECT_EQ(f.page(), "<p>1. 2.| Three.</p>");
    EXPECT_EQ(f.read().history().undo().size(), entries + 1);
    ASSERT_EQ(f.read().fresh_ink().batches.size(), 1u);
    // The ranges are in page order and measured in the finished page. "Two." began at 6, but
    // "One." shrank from four characters to two, so "2." now takes 4 to 6.
    EXPECT_EQ(f.read().fresh_ink().batches.front().ranges, (std::vector<document::Range>{{1, 3}, {4, 6}}));

    // Text equal to its passage changes nothing and queues nothing, but is still inked.
    EditingFixture same("<p>|Same.</p>");
    // The call still succeeds, so a caller can't tell from success alone that the page changed.
    ASSERT_TRUE(same.update([](Editor& e, Ctx& cx) { return e.rewrite_passages("k", {{{}, "Same.", "Same."}}, cx); }));
    EXPECT_TRUE(same.read().agent_changes().empty());
    EXPECT_EQ(same.read().fresh_ink().batches.size(), 1u);
}

}  // namespace
