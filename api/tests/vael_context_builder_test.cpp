// Building the request context of a window: the blocks, text, selection and revision of the open
// page over small pages in the editor's notation, the cut of long text, the block window around
// the selection, routes and project of every place, the targets on screen, the walkthroughs'
// choices among blocks, and one whole context against its committed JSON text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "api/tests/vael_context_fake.h"
#include "api/vael/page_blocks.h"
#include "api/vael/page_text.h"
#include "editor/tests/notation.h"

namespace {

using namespace api::vael::context;
using api::testing_support::FakeWindow;
using api::testing_support::listed_project;

// Kept 64 bits wide so that it can serve as a page index as well as the cap on positions.
constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();

// Builds a loaded, saved page from notation in which "|" is the caret, "[" the anchor and "]" the
// head. The index counts from zero, so 2 is page number 3.
OpenPage open(std::string_view notation, std::string_view page_id = "page-1")
{
    auto parsed = editor::notation::parse(notation);
    OpenPage page;
    page.page_id = page_id;
    page.title = "Chapter one";
    page.index = 2;
    page.session_id = "6f1c1b52-7c39-4c55-8d7c-0b1f3e6a2d11";
    page.version = 7;
    page.document = std::move(parsed.doc);
    page.anchor = parsed.anchor;
    page.head = parsed.head;
    page.saved = true;
    return page;
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

std::size_t chars(std::string_view text)
{
    // Counts code points by skipping UTF-8 continuation bytes, which have the form 10xxxxxx. "😀"
    // is four bytes and counts once here, though it takes two positions in a document.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

struct PageCase {
    std::string name;
    std::string notation;
    std::vector<Block> blocks;
    std::string text;
    std::uint32_t end;
};

TEST(VaelContextBuilder, BlocksTextAndEndOfSmallPages)
{
    std::string const long_text = repeated("abcde", 300);
    // 1,199 letters and two emoji are 1,201 characters but 1,203 positions. The block's text
    // therefore loses the second emoji, while its range still runs from 1 to 1204.
    std::string const astral = repeated("a", 1199) + "😀😀";
    // Opening and closing a node take one position each, and a block's id is the position where it
    // opens. In "Hi" then "Yo", the first opens at 0, holds its text from 1 to 3 and closes; the
    // second opens at 4, hence block-4 with 5 to 7, and the page ends at 8. A rule takes one
    // position and adds a line break to the text, but is no block. Cutting a block's text changes
    // neither its range nor the page's text.
    std::vector<PageCase> const cases = {
        {"one paragraph", "<p>H|i</p>", {{"block-0", "paragraph", 1, 3, "Hi"}}, "Hi", 4},
        {"two paragraphs",
         "<p>H|i</p><p>Yo</p>",
         {{"block-0", "paragraph", 1, 3, "Hi"}, {"block-4", "paragraph", 5, 7, "Yo"}},
         "Hi\n\nYo",
         8},
        {"in a quote", "<blockquote><p>H|i</p></blockquote>", {{"block-1", "paragraph", 2, 4, "Hi"}}, "Hi", 6},
        {"in a list item", "<ul><li><p>H|i</p></li></ul>", {{"block-2", "paragraph", 3, 5, "Hi"}}, "Hi", 8},
        {"heading in a quote then code",
         "<blockquote><h2>T|</h2></blockquote><pre>x</pre>",
         {{"block-1", "heading", 2, 3, "T"}, {"block-5", "codeBlock", 6, 7, "x"}},
         "T\n\nx",
         8},
        {"empty paragraph", "<p>|</p>", {{"block-0", "paragraph", 1, 1, ""}}, "", 2},
        {"hard break", "<p>a<br>b|</p>", {{"block-0", "paragraph", 1, 4, "a\nb"}}, "a\nb", 5},
        {"rule between paragraphs",
         "<p>a|</p><hr><p>b</p>",
         {{"block-0", "paragraph", 1, 2, "a"}, {"block-4", "paragraph", 5, 6, "b"}},
         "a\n\n\n\n\nb",
         7},
        {"astral character", "<p>😀|</p>", {{"block-0", "paragraph", 1, 3, "😀"}}, "😀", 4},
        {"1,500 characters cut to 1,200",
         "<p>|" + long_text + "</p>",
         {{"block-0", "paragraph", 1, 1501, long_text.substr(0, 1200)}},
         long_text,
         1502},
        {"astral characters count once towards the cut",
         "<p>|" + astral + "</p>",
         {{"block-0", "paragraph", 1, 1204, repeated("a", 1199) + "😀"}},
         astral,
         1205},
        {"a page of a rule only", "<hr>|", {}, "\n", 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Document const document = describe(open(c.notation));
        EXPECT_EQ(document.blocks, c.blocks);
        EXPECT_EQ(document.text, c.text);
        EXPECT_EQ(document.end, c.end);
    }
}

TEST(VaelContextBuilder, TheOpenPagesFieldsComeFromTheWritingViewAndEditor)
{
    // The anchor is at 5 and the head at 3, so taking them as they stand would give a selection
    // that ends before it starts.
    OpenPage page = open("<p>ab]cd[ef</p>");
    page.saved = false;
    Document const document = describe(page);
    EXPECT_EQ(document.page_id, "page-1");
    EXPECT_EQ(document.title, "Chapter one");
    EXPECT_EQ(document.page_number, 3u);
    // The revision joins the session id and the version with a colon.
    EXPECT_EQ(document.revision, "6f1c1b52-7c39-4c55-8d7c-0b1f3e6a2d11:7");
    // Made backwards, the selection is still sent in order.
    EXPECT_EQ(document.selection_from, 3u);
    EXPECT_EQ(document.selection_to, 5u);
    EXPECT_TRUE(document.dirty);

    struct Numbering {
        std::optional<std::size_t> index;
        std::uint32_t number;
    };
    // The number is the index plus one. When there is no index, or the sum does not fit 32 bits,
    // it is 1: an index of `u32_max - 1` still gives `u32_max`, one more falls back to 1.
    for (auto const& [index, number] : {Numbering{0, 1}, Numbering{41, 42}, Numbering{std::nullopt, 1},
                                        Numbering{u32_max - 1, static_cast<std::uint32_t>(u32_max)},
                                        Numbering{u32_max, 1}, Numbering{std::size_t{1} << 40, 1}}) {
        page.index = index;
        EXPECT_EQ(describe(page).page_number, number) << index.value_or(0);
    }

    // Positions past what 32 bits hold are capped; an editor's selection never gets there, but the
    // record cannot hold more.
    page.anchor = std::size_t{1} << 33;
    page.head = 2;
    EXPECT_EQ(describe(page).selection_from, 2u);
    EXPECT_EQ(describe(page).selection_to, u32_max);
}

// 300 paragraphs "000" to "299", each 5 positions long, with the caret at the start of block
// `caret` or, for 300, at the end of the page.
OpenPage three_hundred_blocks(std::size_t caret)
{
    std::string notation;
    for (std::size_t i = 0; i < 300; ++i) {
        // For a caret of 300 no paragraph gets the mark, so the selection is set by hand below, at
        // position 300 * 5 = 1500.
        notation += fmt::format("<p>{}{:03}</p>", i == caret ? "|" : "", i);
    }
    OpenPage page = open(notation);
    if (caret >= 300) {
        page.anchor = page.head = page.document.content_size();
    }
    return page;
}

TEST(VaelContextBuilder, AtMost120BlocksAroundTheSelection)
{
    struct Window {
        std::size_t caret;
        std::size_t first;
    };
    // The window starts 60 blocks before the caret's block and is pushed back inside the page at
    // either end. Caret 61 gives 1 and 239 gives 179; 290 would give 230, but the last possible
    // start is 300 - 120 = 180.
    for (auto const& [caret, first] : {Window{0, 0}, Window{10, 0}, Window{60, 0}, Window{61, 1}, Window{200, 140},
                                       Window{239, 179}, Window{290, 180}, Window{299, 180}, Window{300, 180}}) {
        SCOPED_TRACE(caret);
        Document const document = describe(three_hundred_blocks(caret));
        ASSERT_EQ(document.blocks.size(), max_blocks);
        EXPECT_EQ(document.blocks.front().text, fmt::format("{:03}", first));
        EXPECT_EQ(document.blocks.back().text, fmt::format("{:03}", first + max_blocks - 1));
    }

    // A selection that starts between two blocks belongs to the next.
    std::vector<Block> const blocks = {{"block-0", "paragraph", 1, 3, "a"}, {"block-4", "paragraph", 5, 7, "b"}};
    // A block's end counts as inside it, so 3 is still the first block. Position 4 lies between
    // the two and goes to the second, and 8, past both, gives the number of blocks rather than a
    // valid index.
    EXPECT_EQ(anchor_block(blocks, 3), 0u);
    EXPECT_EQ(anchor_block(blocks, 4), 1u);
    EXPECT_EQ(anchor_block(blocks, 8), 2u);
}

TEST(VaelContextBuilder, LongTextIsSentAsHeadMarkerAndTail)
{
    // Seven characters long, which is why the tail below is 39,993: 20,000 + 7 + 39,993 is exactly
    // 60,000.
    std::string const marker = "\n\n[…]\n\n";
    struct Cut {
        std::string name;
        std::string text;
        std::string sent;
    };
    std::vector<Cut> const cases = {
        {"exactly 60,000 characters go whole", repeated("a", 60'000), repeated("a", 60'000)},
        {"60,001 characters are cut", repeated("a", 60'001), repeated("a", 20'000) + marker + repeated("a", 39'993)},
        {"characters, not bytes", repeated("é", 60'000), repeated("é", 60'000)},
        {"astral characters count once", repeated("😀", 60'001),
         repeated("😀", 20'000) + marker + repeated("😀", 39'993)},
        {"the head ends before its last blank line and the tail starts after its first",
         repeated("a", 100) + "\n\n" + repeated("b", 30'000) + "\n\n" + repeated("c", 39'000) + "\n\n" +
             repeated("d", 500),
         repeated("a", 100) + marker + repeated("c", 39'000) + "\n\n" + repeated("d", 500)},
        {"a blank line only at the head's very start keeps the head whole", "\n\n" + repeated("a", 60'000),
         "\n\n" + repeated("a", 19'998) + marker + repeated("a", 39'993)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const sent = cut_page_text(c.text);
        // Compared inside `EXPECT_TRUE` so that a failure prints a count instead of two texts of
        // some 60,000 characters.
        EXPECT_TRUE(sent == c.sent) << "sent " << chars(sent) << " characters";
        EXPECT_LE(chars(sent), max_page_text);
    }

    // Through the builder: two paragraphs of 29,999 characters make 60,000 with the blank line;
    // one more character, and the head's 20,000 go before the marker and the second paragraph after.
    std::string const a = repeated("a", 29'999);
    std::string const b = repeated("b", 29'999);
    EXPECT_EQ(describe(open("<p>|" + a + "</p><p>" + b + "</p>")).text, a + "\n\n" + b);
    // The last 39,993 characters are 9,991 a's, the blank line and 30,000 b's; starting after the
    // blank line drops those a's.
    EXPECT_EQ(describe(open("<p>|" + a + "</p><p>" + b + "b</p>")).text,
              repeated("a", 20'000) + marker + b + "b");
}

TEST(VaelContextBuilder, RoutesAndProjectsOfEveryPlace)
{
    FakeWindow window;
    window.library = std::vector{listed_project("pr-1", "The Long Winter"), listed_project("pr-2", "Spring")};
    struct Case {
        Place place;
        std::string route;
        std::optional<std::string> project;
    };
    // The route is built from the place alone. Id and title also need the library to list the
    // project, so "pr-missing" keeps its route but has neither.
    std::vector<Case> const cases = {
        {LibraryPlace{}, "/projects", std::nullopt},
        {ProjectPlace{"pr-1"}, "/projects/pr-1", "The Long Winter"},
        {PagePlace{"pr-2", "page-9"}, "/projects/pr-2/page/page-9", "Spring"},
        {CanvasPlace{"pr-1"}, "/projects/pr-1/canvas", "The Long Winter"},
        {WritingRecordPlace{"pr-1"}, "/projects/pr-1/writing-record", "The Long Winter"},
        {ProjectPlace{"pr-missing"}, "/projects/pr-missing", std::nullopt},
        {SettingsPlace{SettingsSection::preferences}, "/settings?section=preferences", std::nullopt},
        {SettingsPlace{SettingsSection::vael}, "/settings?section=vael", std::nullopt},
        {SettingsPlace{SettingsSection::profile}, "/settings?section=profile", std::nullopt},
        {SettingsPlace{SettingsSection::models}, "/settings?section=models", std::nullopt},
        {SettingsPlace{SettingsSection::security}, "/settings?section=security", std::nullopt},
        {SettingsPlace{SettingsSection::notifications}, "/settings?section=notifications", std::nullopt},
        {SettingsPlace{SettingsSection::support}, "/settings?section=support", std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.route);
        window.at = c.place;
        Context const context = build(window);
        EXPECT_EQ(context.route, c.route);
        EXPECT_EQ(context.host, Host::desktop);
        EXPECT_EQ(context.project_title, c.project);
        EXPECT_EQ(context.project_id.has_value(), c.project.has_value());
        EXPECT_FALSE(context.document);
        EXPECT_FALSE(context.guidance);
    }

    // The library not read yet: no project, though the route names it.
    window.library.reset();
    window.at = ProjectPlace{"pr-1"};
    EXPECT_FALSE(build(window).project_id);
    EXPECT_EQ(build(window).route, "/projects/pr-1");
}

TEST(VaelContextBuilder, APageIsDescribedOnlyWhenItsEditorHoldsTheWindowsPage)
{
    FakeWindow window;
    window.library = std::vector{listed_project("pr-1", "The Long Winter")};
    window.at = PagePlace{"pr-1", "page-1"};

    // Still loading: named by its id, no document.
    Context loading = build(window);
    EXPECT_EQ(loading.route, "/projects/pr-1/page/page-1");
    EXPECT_FALSE(loading.document);

    // Loaded: named by its number.
    window.page = open("<p>H|i</p>");
    Context const loaded = build(window);
    EXPECT_EQ(loaded.route, "/projects/pr-1/page/3");
    ASSERT_TRUE(loaded.document);
    // The context carries the same record that `describe` gives, and `open_document` returns it
    // without the rest of the context.
    EXPECT_EQ(loaded.document, describe(*window.page));
    EXPECT_EQ(open_document(window), loaded.document);

    // The page list not read: page 1.
    window.page->index.reset();
    EXPECT_EQ(build(window).route, "/projects/pr-1/page/1");

    // A writing view still showing another page, or a window elsewhere, describes no page.
    window.page = open("<p>H|i</p>", "page-2");
    EXPECT_FALSE(build(window).document);
    EXPECT_EQ(build(window).route, "/projects/pr-1/page/page-1");
    window.page = open("<p>H|i</p>", "page-1");
    // Here the editor does hold page-1, but the window is on the canvas, so the page still may not
    // be described.
    window.at = CanvasPlace{"pr-1"};
    EXPECT_FALSE(build(window).document);
    EXPECT_FALSE(open_document(window));
}

TEST(VaelContextBuilder, TargetsOnScreen)
{
    std::vector<DrawnTarget> drawn = {
        {"editor.rewrite.panel", "Rewrite"},
        {"sidebar.new-page", std::nullopt},
        {"chat.send", "Send"},
        {"editor.rewrite.panel", "Rewrite again"},
        {"chat.send", std::nullopt},
    };
    // A drawing without a label does not count: the new-page target is missing, and the second
    // chat.send leaves the first ready. Two labelled drawings of one id become a single target
    // that keeps the first label and place but is not ready.
    EXPECT_EQ(observed(drawn), (std::vector<Target>{{"editor.rewrite.panel", "Rewrite", false}, {"chat.send", "Send", true}}));

    std::vector<std::string> ids;
    for (int i = 0; i < 150; ++i) {
        ids.push_back(fmt::format("target.{}", i));
    }
    drawn.clear();
    for (auto const& id : ids) {
        drawn.push_back({id, "Label"});
    }
    // Drawn again after the 100th, the first still loses its readiness.
    drawn.push_back({ids[0], "Label"});
    auto const targets = observed(drawn);
    ASSERT_EQ(targets.size(), max_targets);
    EXPECT_EQ(targets.back().id, "target.99");
    EXPECT_FALSE(targets.front().ready);
    EXPECT_TRUE(targets[1].ready);

    FakeWindow window;
    window.targets = {{"chat.send", "Send"}};
    EXPECT_EQ(build(window).targets, (std::vector<Target>{{"chat.send", "Send", true}}));
}

TEST(VaelContextBuilder, TheCaretWalkthroughsBlock)
{
    struct Case {
        std::string name;
        std::string notation;
        std::optional<std::string> chosen;  // the chosen block's text
    };
    // The first block with at least three words wins, else the first with any text, else none. The
    // caret's own place plays no part: it sits in the first block of each page here. No-break and
    // em spaces separate words too, so the fourth case has three.
    std::vector<Case> const cases = {
        {"the first block of three words", "<p>|One two</p><p>one two three</p><p>four five six</p>", "one two three"},
        {"blank and empty blocks are passed over", "<p>| </p><p></p><p>Short</p><h1>A b c</h1>", "A b c"},
        {"no block of three words: the first with text", "<p>|</p><p>One</p><p>Two words</p>", "One"},
        {"words are runs between any white space", "<p>|x y</p><p>a\u00A0b\u2003c</p>", "a\u00A0b\u2003c"},
        {"a page of empty paragraphs", "<p>|</p><p></p>", std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a named optional because `caret_block` returns a pointer into it. Passing a bare
        // `Document` would make a temporary and leave that pointer dangling.
        std::optional<Document> const document = describe(open(c.notation));
        Block const* chosen = caret_block(document);
        EXPECT_EQ(chosen ? std::optional(chosen->text) : std::nullopt, c.chosen);
    }
    EXPECT_EQ(caret_block(std::nullopt), nullptr);
    // A page with a rule alone has a document but no blocks, and gives null just as a missing
    // document does.
    std::optional<Document> const no_blocks = describe(open("<hr>|"));
    EXPECT_EQ(caret_block(no_blocks), nullptr);
}

TEST(VaelContextBuilder, TheRewriteWalkthroughsPassage)
{
    std::string const long_paragraph = repeated("word ", 100);
    struct Case {
        std::string name;
        std::string notation;
        std::vector<std::string> passed;  // the texts of the blocks the filter passes
        std::optional<Passage> passage;
    };
    // The filter passes blocks with text, headings included, but the passage prefers the first
    // that is no heading. "Title" fills 1 to 6 and its heading closes at 7, so "Body" is 8 to 12.
    // With headings only, the first is taken. The long paragraph has 500 characters, and its
    // passage stops at 1 + 400 = 401.
    std::vector<Case> const cases = {
        {"a heading then a paragraph", "<h1>|Title</h1><p>Body</p>", {"Title", "Body"}, Passage{8, 12}},
        {"headings only", "<h1>|One</h1><h2>Two</h2>", {"One", "Two"}, Passage{1, 4}},
        {"empty and blank paragraphs pass nothing", "<p>|</p><p>  </p>", {}, std::nullopt},
        {"a long paragraph gives 400 positions", "<p>|" + long_paragraph + "</p>", {long_paragraph}, Passage{1, 401}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Document const document = describe(open(c.notation));
        std::vector<std::string> passed;
        for (Block const* block : passage_blocks(document.blocks)) {
            passed.push_back(block->text);
        }
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(rewrite_passage(document.blocks), c.passage);
    }
}

// Reads in binary so that no line ending is translated, and drops the newlines a text file usually
// ends with. A file that cannot be opened gives an empty string, which then fails the comparison.
// The path is relative, so the test depends on its working directory.
std::string committed(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n') {
        content.pop_back();
    }
    return content;
}

TEST(VaelContextBuilder, AWindowsContextIsWrittenAsCommittedAndReadsBackEqual)
{
    FakeWindow window;
    window.library = std::vector{listed_project("pr-1", "The Long Winter")};
    window.at = PagePlace{"pr-1", "page-1"};
    // One page with a nested block, bold text, a hard break, a rule, quotation marks that JSON
    // must escape, an emoji and an empty paragraph. The selection runs from 31, after "She ", to
    // 49: six letters, the break and eleven characters.
    window.page = open("<h1>The Thaw</h1><blockquote><p>Snow, <b>still</b>.</p></blockquote>"
                       "<p>She [waited<br>by the door]</p><hr><ul><li><p>\"Go\" 😀</p></li></ul><p></p>");
    window.page->saved = false;
    // The panel is drawn twice with a label and the send button once, so the written text holds a
    // target that is not ready and one that is.
    window.targets = {{"editor.rewrite.panel", "Rewrite"}, {"chat.send", "Send"}, {"editor.rewrite.panel", "Rewrite"}};

    Context const context = build(window);
    auto const written = api::json::write_json(context);
    ASSERT_TRUE(written);
    // The exact text pins key order and format. Reading it back then shows that no field is lost
    // between writer and reader, which the text alone would not.
    EXPECT_EQ(*written, committed("tests/data/vael_context.json"));
    auto const read = api::json::read_text<Context>(*written);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, context);
}

}  // namespace
