// The stand-in's conversions: what each format's file reads as, the pages an import makes, and
// what each exported format reads back as.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "testing/service/conversions/manuscript.h"

namespace standin::conversions {
namespace {

using Kind = Block::Kind;
// Named apart from GoogleTest's own `Run`.
using Piece = computer::docx::Run;

// The two flags of a run are bold, then italic; both helpers make a single run with neither. The
// level is for headings, and paragraphs carry 0.
Block heading(int level, std::string text) { return Block{Kind::Heading, level, {Piece{std::move(text), false, false}}}; }
Block paragraph(std::string text) { return Block{Kind::Paragraph, 0, {Piece{std::move(text), false, false}}}; }

// The span only points into the text, so the string must live until the reading is done. A
// temporary passed within the same call expression lasts long enough.
std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

// The block texts, headings marked with their level.
std::vector<std::string> outline(Manuscript const& manuscript)
{
    std::vector<std::string> lines;
    for (Block const& block : manuscript.blocks) {
        // Bold and italic are not shown, so tests that care about marks compare runs or whole
        // manuscripts instead. There is no default branch: a kind added to Block needs a case
        // here, or its blocks go missing from the outline without a word.
        switch (block.kind) {
        case Kind::PageBreak:
            // Not to be confused with the rule written --- in Markdown, which reads as a
            // SceneBreak and is shown as * * *.
            lines.push_back("---");
            break;
        case Kind::Title:
            lines.push_back("T " + block.text());
            break;
        case Kind::Heading:
            lines.push_back("H" + std::to_string(block.level) + " " + block.text());
            break;
        case Kind::Paragraph:
            lines.push_back(block.text());
            break;
        case Kind::Quote:
            lines.push_back("> " + block.text());
            break;
        case Kind::BulletItem:
            lines.push_back("- " + block.text());
            break;
        case Kind::NumberedItem:
            // The number is fixed because the outline does not count items: the second item of a
            // list also shows as "1. two".
            lines.push_back("1. " + block.text());
            break;
        case Kind::SceneBreak:
            lines.push_back("* * *");
            break;
        }
    }
    return lines;
}

TEST(Conversions, MarkdownAndTextReadAsTheirBlocks)
{
    // The line end inside the paragraph becomes a space, and the entity becomes a plain ampersand.
    auto const markdown = read_markdown("# The Harbour\n\nGulls **over** the *quay*,\nand boats.\n\n## Night\n\n- a list item\n\n---\n\nA &amp; B\n");
    EXPECT_EQ(outline(markdown), (std::vector<std::string>{"H1 The Harbour", "Gulls over the quay, and boats.", "H2 Night",
                                                            "- a list item", "* * *", "A & B"}));
    // Blocks are flat, so nesting has to be settled: a list item inside a quote counts as an item,
    // and a second paragraph inside a numbered item becomes another NumberedItem. Two items thus
    // give three blocks.
    auto const nested = read_markdown("> Said the keeper.\n>\n> - a quoted item\n\n1. one\n\n   still one\n2. two\n");
    EXPECT_EQ(outline(nested), (std::vector<std::string>{"> Said the keeper.", "- a quoted item", "1. one", "1. still one", "1. two"}));
    // Block 0 is the heading, so block 1 is the paragraph. The comma, the line end and the words
    // after it are joined into one run, as they share the same marks.
    EXPECT_EQ(markdown.blocks[1].runs, (std::vector<Piece>{{"Gulls ", false, false}, {"over", true, false}, {" the ", false, false},
                                                          {"quay", false, true}, {", and boats.", false, false}}));

    // A single line end stays inside the paragraph, with CRLF reduced to a plain end. The run of
    // empty lines, including the one holding only spaces, separates two paragraphs without making
    // empty ones.
    auto const text = read_text("First line\nsecond line\r\n\n\n  \nNext paragraph\n");
    EXPECT_EQ(outline(text), (std::vector<std::string>{"First line\nsecond line", "Next paragraph"}));
}

TEST(Conversions, PagesStartAtTheHighestHeadingsOrTakeTheStem)
{
    struct Case {
        std::string name;
        Manuscript manuscript;
        std::vector<std::string> titles;
    };
    // Pages are cut at the highest rank present: a title first, then level 1, then level 2. In the
    // second row "Inside" is level 2 among level 1 headings, so it starts no page. Text before the
    // first heading gets a page of its own under the stem.
    Case const cases[] = {
        {"no headings", {{paragraph("One."), paragraph("Two.")}}, {"Notes"}},
        {"first-level headings", {{heading(1, "One"), paragraph("a"), heading(2, "Inside"), heading(1, "Two")}}, {"One", "Two"}},
        {"only second-level ones", {{heading(2, "A"), paragraph("a"), heading(2, "B")}}, {"A", "B"}},
        {"the title outranks them", {{Block{Kind::Title, 0, {Piece{"Book", false, false}}}, heading(1, "One")}}, {"Book"}},
        {"text before the first heading", {{paragraph("Preface."), heading(1, "One")}}, {"Notes", "One"}},
        {"nothing at all", {}, {"Notes"}},
    };
    for (auto const& c : cases) {
        std::vector<std::string> titles;
        for (auto const& page : pages_of(c.manuscript, "Notes")) {
            titles.push_back(page.title);
            // Holds for the empty manuscript too, whose single page must still have a node in it.
            EXPECT_FALSE(page.blocks.empty()) << c.name;
        }
        EXPECT_EQ(titles, c.titles) << c.name;
    }
    // The heading stays on its page, marks and line breaks as document nodes.
    Manuscript const marked{{heading(1, "One"), Block{Kind::Paragraph, 0, {Piece{"bold", true, false}, Piece{"\nnext", false, true}}}}};
    // A copy, not a reference, since the vector it comes from is gone at the end of this
    // statement.
    auto const page = pages_of(marked, "x").front();
    // The dumped text is compared, so the order of keys counts: type comes before attrs, which
    // sorting by key would reverse. The line end at the start of the second run becomes a
    // hardBreak without marks, and only the text after it is italic.
    EXPECT_EQ(page.blocks.dump(),
              R"([{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"One"}]},)"
              R"({"type":"paragraph","content":[{"type":"text","text":"bold","marks":[{"type":"bold"}]},{"type":"hardBreak"},)"
              R"({"type":"text","text":"next","marks":[{"type":"italic"}]}]}])");
}

TEST(Conversions, EachExportedFormatReadsBackWithThePagesInOrder)
{
    Manuscript manuscript;
    // This page opens with a level 1 heading equal to its title, so the title is not added a
    // second time.
    append_page(manuscript, "January", Json::parse(R"({"type":"doc","content":[
        {"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"January"}]},
        {"type":"paragraph","content":[{"type":"text","text":"Snow on the "},{"type":"text","text":"harbour","marks":[{"type":"italic"}]},{"type":"text","text":"."}]}]})"));
    // With no heading of its own, this page gets one from its title, hence "H1 February" in the
    // expected outline.
    append_page(manuscript, "February", Json::parse(R"({"type":"doc","content":[
        {"type":"paragraph","content":[{"type":"text","text":"The thaw came late."}]}]})"));
    std::vector<std::string> const expected{"H1 January", "Snow on the harbour.", "H1 February", "The thaw came late."};
    EXPECT_EQ(outline(manuscript), expected) << "a page's own first heading is not repeated";

    for (Format format : {Format::Docx, Format::Pdf, Format::Md, Format::Txt}) {
        // Kept in a named string because bytes_of only points into it.
        std::string const file = write(format, manuscript);
        auto read_back = read(format, bytes_of(file));
        // Stops here on failure, as the result may only be dereferenced when it holds a
        // manuscript.
        ASSERT_TRUE(read_back) << name(format) << ": " << read_back.error().message;
        if (format == Format::Txt) {
            // Plain text keeps the words, not which of them were headings.
            EXPECT_EQ(outline(*read_back), (std::vector<std::string>{"January", "Snow on the harbour.", "February", "The thaw came late."}));
        } else {
            // PDF takes this branch as well, so its headings must come back with their levels and
            // not just as words.
            EXPECT_EQ(outline(*read_back), expected) << name(format);
        }
    }
}

// A page with every kind of block the editor makes, and a line of each script a writer may use.
Json const every_block = Json::parse(R"({"type":"doc","content":[
    {"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"The Quay"}]},
    {"type":"paragraph","content":[{"type":"text","text":"Plain, "},{"type":"text","text":"bold","marks":[{"type":"bold"}]},
        {"type":"text","text":" and "},{"type":"text","text":"italic","marks":[{"type":"italic"}]},{"type":"text","text":"."}]},
    {"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"Keep the lamp lit."}]},
                                    {"type":"paragraph","content":[{"type":"text","text":"Whatever the sea says."}]}]},
    {"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"rope"}]}]},
                                    {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"lamp oil"}]}]}]},
    {"type":"horizontalRule"},
    {"type":"heading","attrs":{"level":3},"content":[{"type":"text","text":"Lists"}]},
    {"type":"orderedList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"first"}]}]},
                                     {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"second"}]}]}]},
    {"type":"paragraph","content":[{"type":"text","text":"Café crème, naïve façade."}]},
    {"type":"paragraph","content":[{"type":"text","text":"Καλημέρα κόσμε."}]},
    {"type":"paragraph","content":[{"type":"text","text":"Добрый вечер."}]},
    {"type":"paragraph","content":[{"type":"text","text":"灯台の光。"}]},
    {"type":"paragraph","content":[{"type":"text","text":"Stars ✨ tonight."}]}]})");

TEST(Conversions, EveryBlockKindKeepsItsKindInEachFormatThatHasIt)
{
    Manuscript manuscript;
    // The page's first heading is level 2 and differs from the title, so the title is put in front
    // as a level 1 heading.
    append_page(manuscript, "Chapter One", every_block);
    std::vector<std::string> const expected{
        "H1 Chapter One", "H2 The Quay", "Plain, bold and italic.", "> Keep the lamp lit.", "> Whatever the sea says.",
        "- rope", "- lamp oil", "* * *", "H3 Lists", "1. first", "1. second", "Café crème, naïve façade.",
        "Καλημέρα κόσμε.", "Добрый вечер.", "灯台の光。", "Stars ✨ tonight."};
    EXPECT_EQ(outline(manuscript), expected);
    for (Format format : {Format::Docx, Format::Md}) {
        auto read_back = read(format, bytes_of(write(format, manuscript)));
        ASSERT_TRUE(read_back) << name(format);
        // Stricter than comparing outlines, which would not notice a lost bold or italic.
        EXPECT_EQ(*read_back, manuscript) << name(format) << " keeps every block, its kind and its marks";
    }
    std::string const markdown = write_markdown(manuscript);
    // Neighbouring blocks of one kind are written as a group: the quotes are joined by a bare >
    // line and the list items by a single line end. A blank line between the quotes would split
    // them into two.
    EXPECT_TRUE(markdown.starts_with("# Chapter One\n\n## The Quay\n\nPlain, **bold** and *italic*.\n\n> Keep the lamp lit.\n>\n> Whatever the sea says.\n\n"
                                     "- rope\n- lamp oil\n\n---\n"))
        << markdown;
    std::string const text = write_text(manuscript);
    // Plain text has no sign for a quote, so quotes are indented by four spaces, and a scene break
    // is written * * * instead of ---.
    EXPECT_TRUE(text.starts_with("Chapter One\n\nThe Quay\n\nPlain, bold and italic.\n\n    Keep the lamp lit.\n\n    Whatever the sea says.\n\n"
                                 "- rope\n- lamp oil\n\n* * *\n"))
        << text;

    // An import makes the same nodes again: one quote of two paragraphs, one list of each kind.
    auto const pages = pages_of(manuscript, "x");
    // Only the title is level 1, so the level 2 and 3 headings stay inside its page.
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> types;
    for (auto const& node : pages[0].blocks) {
        types.push_back(node.value("type", ""));
    }
    // The sixteen blocks become thirteen nodes, because the two quotes, the two bullets and the
    // two numbered items each merge into one.
    EXPECT_EQ(types, (std::vector<std::string>{"heading", "heading", "paragraph", "blockquote", "bulletList", "horizontalRule",
                                               "heading", "orderedList", "paragraph", "paragraph", "paragraph", "paragraph",
                                               "paragraph"}));
    EXPECT_EQ(pages[0].blocks[3]["content"].size(), 2u);
}

// The text of each sheet of a PDF, as poppler reads it.
std::vector<std::string> sheets(std::string const& pdf)
{
    // Poppler reads from the caller's buffer without copying it, so the string must outlive the
    // document. The pointer it returns belongs to the caller.
    std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    std::vector<std::string> texts;
    // A file poppler cannot load gives a null document and so an empty list, which the callers'
    // checks on the number of sheets then report.
    for (int index = 0; document && index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        // to_utf8 returns an array of bytes, not a string, so it is copied over by its iterators.
        auto const text = page->text().to_utf8();
        texts.emplace_back(text.begin(), text.end());
    }
    return texts;
}

TEST(Conversions, APdfChapterStartsASheetWithItsHeadingsAndText)
{
    // Each page opens with a heading of the first level of its own under the page's title, as a
    // chapter page does: the two headings and the text stand on one sheet.
    Manuscript manuscript;
    for (std::string const title : {"One", "Two", "Three"}) {
        // The raw literal is closed right after "Chapter " and opened again behind the title, so
        // the title goes into the JSON unescaped and must not contain quotes or backslashes.
        append_page(manuscript, title, Json::parse(R"({"type":"doc","content":[
            {"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"Chapter )" + title + R"("}]},
            {"type":"paragraph","content":[{"type":"text","text":"The tide went out."}]}]})"));
    }
    auto const chapters = sheets(write_pdf(manuscript));
    // Three sheets for three pages shows that the two headings in a row did not push each other
    // onto separate sheets.
    ASSERT_EQ(chapters.size(), 3u);
    for (auto const& sheet : chapters) {
        EXPECT_NE(sheet.find("The tide went out."), std::string::npos) << sheet;
    }

    // Wherever a sheet ends, a heading goes over with the text after it; somewhere in the range
    // the heading alone would have fitted.
    for (int lines = 20; lines < 40; ++lines) {
        Manuscript long_one;
        for (int i = 0; i < lines; ++i) {
            // The filler shares no phrase with the two strings searched for below, so a match can
            // only come from the heading or its paragraph.
            long_one.blocks.push_back(paragraph("A line of the first scene."));
        }
        long_one.blocks.push_back(heading(2, "The second scene"));
        long_one.blocks.push_back(paragraph("Its first line."));
        for (auto const& sheet : sheets(write_pdf(long_one))) {
            // Compares two absences: a sheet must hold both the heading and its first line, or
            // neither. A heading left alone at the foot of a sheet gives false on one side and
            // true on the other.
            EXPECT_EQ(sheet.find("The second scene") == std::string::npos, sheet.find("Its first line.") == std::string::npos)
                << lines << " lines: " << sheet.substr(sheet.size() > 80 ? sheet.size() - 80 : 0);
        }
    }
}

TEST(Conversions, AnEmojiNoTextFaceHasIsPrintedInColourAtTheTextsSizeAndReadsBack)
{
    // The compass, and the astronaut of two characters joined, are newer than the outline emoji.
    std::string const line = "A compass \U0001F9ED and an astronaut \U0001F9D1\u200D\U0001F680 aboard.";
    Manuscript const manuscript{{paragraph(line)}};
    std::string const pdf = write_pdf(manuscript);
    auto const text = sheets(pdf);
    ASSERT_EQ(text.size(), 1u);
    // The search covers the joiner between the two characters of the astronaut, so the pair must
    // come back whole and in order.
    EXPECT_NE(text[0].find(line), std::string::npos) << text[0];

    // At 72 dots an inch a dot is a point: what is coloured stands within the 12-point line.
    std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    std::unique_ptr<poppler::page> page(document->create_page(0));
    poppler::image const sheet = poppler::page_renderer().render_page(page.get(), 72, 72);
    // The loop below steps four bytes a dot, which holds for this format.
    ASSERT_EQ(sheet.format(), poppler::image::format_argb32);
    // The box starts inside out, so the first coloured dot sets all four edges, and bottom stays
    // -1 if there is none.
    int top = sheet.height();
    int bottom = -1;
    int left = sheet.width();
    int right = -1;
    for (int y = 0; y < sheet.height(); ++y) {
        // Rows are found by bytes_per_row, since a row may be longer than its dots need.
        auto const* row = reinterpret_cast<std::uint8_t const*>(sheet.const_data() + static_cast<std::ptrdiff_t>(y) * sheet.bytes_per_row());
        for (int x = 0; x < sheet.width(); ++x) {
            std::uint8_t const* dot = row + 4 * x;
            // Black, white and the greys at the edges of letters have equal channels and a spread
            // of 0, while a dot of 200, 120 and 40 has a spread of 160 and counts. The fourth byte
            // is left out, and the order of the other three does not matter.
            if (std::max({dot[0], dot[1], dot[2]}) - std::min({dot[0], dot[1], dot[2]}) > 60) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Must come first and stop the test: with no coloured dot both differences below are negative
    // and would pass.
    ASSERT_GE(bottom, 0) << "the emoji are drawn in colour";
    EXPECT_LE(bottom - top, 16) << "an emoji is as tall as the text around it";
    EXPECT_LT(right - left, 200) << "two emoji and the words between them fit in a short stretch of the line";
}

TEST(Conversions, FilesTheServiceRefusesCarryItsCodes)
{
    Manuscript long_one;
    // Each paragraph is followed by a break and so takes a sheet of its own, which brings the file
    // just past the limit of 200.
    for (int i = 0; i < 201; ++i) {
        long_one.blocks.push_back(paragraph("Page " + std::to_string(i)));
        long_one.blocks.push_back(Block{Kind::PageBreak, 0, {}});
    }
    std::string const long_pdf = write_pdf(long_one);
    std::string const encrypted_docx = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(64, '\0');
    struct Case {
        std::string name;
        Format format;
        std::string bytes;
        std::string code;
    };
    // Both formats appear with two different codes, so a single catch-all error for a format would
    // fail here.
    Case const cases[] = {
        {"a PDF past 200 pages", Format::Pdf, long_pdf, "too_many_import_pages"},
        {"no PDF at all", Format::Pdf, "%PDF-nothing", "invalid_document"},
        {"a password-protected Word file", Format::Docx, encrypted_docx, "encrypted_document"},
        {"no Word file at all", Format::Docx, "PK not really", "invalid_document"},
    };
    for (auto const& c : cases) {
        auto read_back = read(c.format, bytes_of(c.bytes));
        // Refusals come back as a value, not an exception, and error() may only be asked when
        // there is no manuscript.
        ASSERT_FALSE(read_back) << c.name;
        EXPECT_EQ(read_back.error().code, c.code) << c.name;
    }
}

}  // namespace
}  // namespace standin::conversions
