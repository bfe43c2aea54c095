// The rules that mark pasted literal Markdown.

#include "editor/paste/rules.h"

#include <gtest/gtest.h>

#include "editor/commands/clipboard.h"
#include "editor/commands/text.h"
#include "editor/tests/outcome.h"

namespace {

using namespace editor;
using editor::notation::parse;
using editor::notation::print;

// Pastes `text` at the page's caret as the Markdown paste would leave it (one line of text), then
// runs the rules; gives the page after them, with the caret and the stored marks.
struct Pasted {
    std::string page;
    std::string stored;
};

// Keeps no set apart from an empty one: pasting a **b** c leaves none, while **bold**, which ends
// in a newly marked run, leaves empty. Each name is added with a space behind it, and the last
// space is cut off.
std::string mark_names(std::optional<document::MarkSet> const& marks)
{
    if (!marks) {
        return "none";
    }
    std::string out;
    for (document::Mark const& mark : *marks) {
        out += std::string(mark.name()) + " ";
    }
    return out.empty() ? "empty" : out.substr(0, out.size() - 1);
}

// Insertion gives an edit whose transaction already holds the text, and the rules then change that
// same edit in place. What is printed is therefore the transaction's document with the edit's own
// anchor and head, not the parsed page.
Pasted paste(std::string_view before, std::string_view text)
{
    auto page = parse(before);
    auto edit = commands::insert_text(page.doc, page.anchor, page.head, text, {});
    EXPECT_TRUE(edit);
    edit->history_kind = commands::HistoryKind::Standalone;
    // A selection can run backwards, so the lower of its two ends is where the pasted text begins.
    auto done = paste::rules::apply(*edit, std::min(page.anchor, page.head));
    EXPECT_TRUE(done) << (done ? "" : done.error().message());
    return {print(edit->transaction.doc(), edit->anchor, edit->head), mark_names(edit->stored_marks)};
}

// A well-formed pair is not enough: in **a** ** the stray delimiter later in the text leaves even
// the pair before it literal.
TEST(PasteRules, TurnLiteralMarkdownIntoMarks)
{
    struct Case {
        std::string_view before;
        std::string_view text;
        std::string_view expected;
        std::string_view stored;
    };
    Case const cases[] = {
        {"<p>|</p>", "a **b** c", "<p>a <b>b</b> c|</p>", "none"},
        {"<p>xy|</p>", "**bold**", "<p>xy<b>bold</b>|</p>", "empty"},
        {"<p>|</p>", "***x***", "<p><b><i>x</i></b>|</p>", "bold"},
        {"<p>|</p>", "** **", "<p>** **|</p>", "none"},
        {"<p>|</p>", "**a** **", "<p>**a** **|</p>", "none"},
        {"<p>|</p>", "`a``", "<p>`a``|</p>", "none"},
        {"<p>|</p>", "x`a`", "<p>x<code>a</code>|</p>", "empty"},
        // Rule 0 makes the first run code; the bold rule meets code text and is skipped as a whole.
        {"<p>|</p>", "`**x**` then **y**", "<p><code>**x**</code> then **y**|</p>", "none"},
        {"<p>|</p>", "==hi== ~~no~~ _it_", "<p><mark>hi</mark> <s>no</s> <i>it</i>|</p>", "empty"},
        {"<p>|</p>", "see https://a.example/x now",
         "<p>see <a href=https://a.example/x target=_blank rel=noopener noreferrer>https://a.example/x</a> now|</p>",
         "none"},
        {"<p>|</p>", "mail me@example.com",
         "<p>mail <a href=mailto:me@example.com target=_blank rel=noopener noreferrer>me@example.com</a>|</p>",
         "empty"},
        {"<p>|</p>", "😀 *é😀*", "<p>😀 <i>é😀</i>|</p>", "empty"},
        {"<pre>|</pre>", "**b**", "<pre>**b**|</pre>", "none"},
        // Delimiters that open before the pasted range are not matched.
        {"<p>**a|</p>", "** b", "<p>**a** b|</p>", "none"},
    };
    for (Case const& c : cases) {
        Pasted const result = paste(c.before, c.text);
        EXPECT_EQ(result.page, c.expected) << c.text;
        EXPECT_EQ(result.stored, c.stored) << c.text;
    }
}

TEST(PasteRules, AHardBreakIsOneOrdinaryCharacter)
{
    Pasted const result = paste("<p>|</p>", "*a\nb*");
    // The break is a node of its own within the range, so the italic run prints as three pieces,
    // the break marked too.
    EXPECT_EQ(result.page, "<p><i>a</i><i><br></i><i>b</i>|</p>");
}

TEST(PasteRules, RunOverEveryPastedBlock)
{
    auto page = parse("<p>|</p>");
    auto blocks = notation::doc("<p>one **1**</p><blockquote><p>two _2_</p></blockquote>").root()->children().to_vector();
    auto edit = commands::clipboard::paste_blocks(page.doc, page.anchor, page.head, blocks);
    ASSERT_TRUE(edit && *edit);
    // Starting at 0 takes in the whole page, so the paragraph nested in the quote is reached as
    // well as the top-level one.
    ASSERT_TRUE(paste::rules::apply(**edit, 0));
    EXPECT_EQ(print((*edit)->transaction.doc()), "<p>one <b>1</b></p><blockquote><p>two <i>2</i></p></blockquote>");
}

TEST(PasteRules, CharactersCountUtf16Units)
{
    auto cs = paste::rules::Characters::of("a😀 *");
    // There is one offset more than there are characters, the last being the end: the emoji covers
    // 1 to 3, the space 3 to 4 and the asterisk 4 to 5.
    EXPECT_EQ(cs.offsets, (std::vector<std::size_t>{0, 1, 3, 4, 5}));
    // The index counts characters, not units: 2 is the space before the asterisk, 1 is the emoji,
    // and 9 lies past the end and gives false.
    EXPECT_TRUE(cs.spaced_delimiter(2, U"*"));
    EXPECT_FALSE(cs.spaced_delimiter(1, U"*"));
    EXPECT_FALSE(cs.spaced_delimiter(9, U"*"));
    // On these two code points the rule differs from Unicode's White_Space property, which has
    // U+0085 but not U+FEFF.
    EXPECT_TRUE(paste::rules::is_paste_whitespace(0xFEFF));
    EXPECT_FALSE(paste::rules::is_paste_whitespace(0x85));
}

}  // namespace
