#include <gtest/gtest.h>

#include "testing/service/conversions/manuscript.h"

// The stand-in's conversions: what each format's file reads as, the pages an import makes, and
// what each exported format reads back as.
namespace standin::conversions {
namespace {

using Kind = Block::Kind;
// Named apart from GoogleTest's own `Run`.
using Piece = computer::docx::Run;

Block heading(int level, std::string text) { return Block{Kind::Heading, level, {Piece{std::move(text), false, false}}}; }
Block paragraph(std::string text) { return Block{Kind::Paragraph, 0, {Piece{std::move(text), false, false}}}; }

std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

// The block texts, headings marked with their level.
std::vector<std::string> outline(Manuscript const& manuscript)
{
    std::vector<std::string> lines;
    for (Block const& block : manuscript.blocks) {
        switch (block.kind) {
        case Kind::PageBreak:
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
        }
    }
    return lines;
}

TEST(Conversions, MarkdownAndTextReadAsTheirBlocks)
{
    auto const markdown = read_markdown("# The Harbour\n\nGulls **over** the *quay*,\nand boats.\n\n## Night\n\n- a list item\n\n---\n\nA &amp; B\n");
    EXPECT_EQ(outline(markdown), (std::vector<std::string>{"H1 The Harbour", "Gulls over the quay, and boats.", "H2 Night",
                                                            "a list item", "---", "A & B"}));
    EXPECT_EQ(markdown.blocks[1].runs, (std::vector<Piece>{{"Gulls ", false, false}, {"over", true, false}, {" the ", false, false},
                                                          {"quay", false, true}, {", and boats.", false, false}}));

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
            EXPECT_FALSE(page.blocks.empty()) << c.name;
        }
        EXPECT_EQ(titles, c.titles) << c.name;
    }
    // The heading stays on its page, marks and line breaks as document nodes.
    Manuscript const marked{{heading(1, "One"), Block{Kind::Paragraph, 0, {Piece{"bold", true, false}, Piece{"\nnext", false, true}}}}};
    auto const page = pages_of(marked, "x").front();
    EXPECT_EQ(page.blocks.dump(),
              R"([{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"One"}]},)"
              R"({"type":"paragraph","content":[{"type":"text","text":"bold","marks":[{"type":"bold"}]},{"type":"hardBreak"},)"
              R"({"type":"text","text":"next","marks":[{"type":"italic"}]}]}])");
}

TEST(Conversions, EachExportedFormatReadsBackWithThePagesInOrder)
{
    Manuscript manuscript;
    append_page(manuscript, "January", Json::parse(R"({"type":"doc","content":[
        {"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"January"}]},
        {"type":"paragraph","content":[{"type":"text","text":"Snow on the "},{"type":"text","text":"harbour","marks":[{"type":"italic"}]},{"type":"text","text":"."}]}]})"));
    append_page(manuscript, "February", Json::parse(R"({"type":"doc","content":[
        {"type":"paragraph","content":[{"type":"text","text":"The thaw came late."}]}]})"));
    std::vector<std::string> const expected{"H1 January", "Snow on the harbour.", "H1 February", "The thaw came late."};
    EXPECT_EQ(outline(manuscript), expected) << "a page's own first heading is not repeated";

    for (Format format : {Format::Docx, Format::Pdf, Format::Md, Format::Txt}) {
        std::string const file = write(format, manuscript);
        auto read_back = read(format, bytes_of(file));
        ASSERT_TRUE(read_back) << name(format) << ": " << read_back.error().message;
        if (format == Format::Txt) {
            // Plain text keeps the words, not which of them were headings.
            EXPECT_EQ(outline(*read_back), (std::vector<std::string>{"January", "Snow on the harbour.", "February", "The thaw came late."}));
        } else {
            EXPECT_EQ(outline(*read_back), expected) << name(format);
        }
    }
}

TEST(Conversions, FilesTheServiceRefusesCarryItsCodes)
{
    Manuscript long_one;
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
    Case const cases[] = {
        {"a PDF past 200 pages", Format::Pdf, long_pdf, "too_many_import_pages"},
        {"no PDF at all", Format::Pdf, "%PDF-nothing", "invalid_document"},
        {"a password-protected Word file", Format::Docx, encrypted_docx, "encrypted_document"},
        {"no Word file at all", Format::Docx, "PK not really", "invalid_document"},
    };
    for (auto const& c : cases) {
        auto read_back = read(c.format, bytes_of(c.bytes));
        ASSERT_FALSE(read_back) << c.name;
        EXPECT_EQ(read_back.error().code, c.code) << c.name;
    }
}

}  // namespace
}  // namespace standin::conversions
