#include <gtest/gtest.h>

#include "computer/docx/docx.h"
#include "computer/docx/tests/zip_package.h"

// The docx reader and writer: what a written document reads back as, the styles and marks a
// Word file carries, and the files refused before anything is inflated.
namespace computer::docx {
namespace {

using Kind = Block::Kind;
using fixtures::package;

std::string body(std::string_view inside)
{
    return std::string(R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)") +
           std::string(inside) + "</w:body></w:document>";
}

TEST(Docx, AWrittenDocumentReadsBackBlockForBlock)
{
    Document const written{{
        {Kind::Title, 0, {{"The Salt Road", false, false}}},
        {Kind::Heading, 1, {{"Chapter One", false, false}}},
        {Kind::Paragraph, 0, {{"Gulls ", false, false}, {"over", true, false}, {" the ", false, false}, {"quay", false, true}, {" & <sea>.", false, false}}},
        {Kind::PageBreak, 0, {}},
        {Kind::Heading, 2, {{"A line\nbroken", false, false}}},
        {Kind::Quote, 0, {{"Said the ", false, false}, {"keeper", false, true}}},
        {Kind::BulletItem, 0, {{"rope", false, false}}},
        {Kind::BulletItem, 0, {{"lamp oil", true, false}}},
        {Kind::SceneBreak, 0, {}},
        {Kind::NumberedItem, 0, {{"first", false, false}}},
        {Kind::NumberedItem, 0, {{"second", false, false}}},
        {Kind::Paragraph, 0, {{"Between the lists.", false, false}}},
        {Kind::NumberedItem, 0, {{"first again", false, false}}},
    }};
    auto read_back = read(write(written));
    ASSERT_TRUE(read_back) << describe(read_back.error());
    EXPECT_EQ(*read_back, written);
}

TEST(Docx, StylesMarksAndBreaksAsAWordProcessorWritesThem)
{
    auto const file = package({{"word/document.xml", body(R"(
        <w:p><w:pPr><w:pStyle w:val="heading 3"/></w:pPr><w:r><w:t>Notes</w:t></w:r></w:p>
        <w:p><w:r><w:rPr><w:b w:val="0"/><w:i/></w:rPr><w:t>soft</w:t></w:r><w:r><w:tab/><w:t>after</w:t></w:r></w:p>
        <w:p></w:p>
        <w:p><w:r><w:t>before</w:t><w:br w:type="page"/><w:t>after the break</w:t></w:r></w:p>
        <w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:hyperlink><w:r><w:t>linked</w:t></w:r></w:hyperlink></w:p>
        <w:tbl><w:tr><w:tc><w:p><w:r><w:t>in a cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
        <w:p><w:r><w:t>&lt;not a tag&gt; &amp;unknown;</w:t></w:r></w:p>
        <w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:numPr><w:numId w:val="7"/></w:numPr></w:pPr><w:r><w:t>counted</w:t></w:r></w:p>
        <w:p><w:pPr><w:numPr><w:numId w:val="8"/></w:numPr></w:pPr><w:r><w:t>bulleted</w:t></w:r></w:p>
        <w:p><w:pPr><w:numPr><w:numId w:val="0"/></w:numPr></w:pPr><w:r><w:t>no list</w:t></w:r></w:p>
        <w:p><w:pPr><w:pStyle w:val="IntenseQuote"/></w:pPr><w:r><w:t>quoted</w:t></w:r></w:p>
        <w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t xml:space="preserve"> # </w:t></w:r></w:p>)")},
                               {"word/numbering.xml", R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
        <w:abstractNum w:abstractNumId="3"><w:lvl w:ilvl="0"><w:numFmt w:val="lowerRoman"/></w:lvl></w:abstractNum>
        <w:abstractNum w:abstractNumId="4"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>
        <w:num w:numId="7"><w:abstractNumId w:val="3"/></w:num><w:num w:numId="8"><w:abstractNumId w:val="4"/></w:num></w:numbering>)"}});
    auto document = read(file);
    ASSERT_TRUE(document) << describe(document.error());
    std::vector<Block> const expected{
        {Kind::Heading, 3, {{"Notes", false, false}}},
        {Kind::Paragraph, 0, {{"soft", false, true}, {"\tafter", false, false}}},
        {Kind::Paragraph, 0, {{"before", false, false}}},
        {Kind::PageBreak, 0, {}},
        {Kind::Paragraph, 0, {{"after the break", false, false}}},
        {Kind::PageBreak, 0, {}},
        {Kind::Paragraph, 0, {{"linked", false, false}}},
        {Kind::Paragraph, 0, {{"in a cell", false, false}}},
        {Kind::Paragraph, 0, {{"<not a tag> &unknown;", false, false}}},
        {Kind::NumberedItem, 0, {{"counted", false, false}}},
        {Kind::BulletItem, 0, {{"bulleted", false, false}}},
        {Kind::Paragraph, 0, {{"no list", false, false}}},
        {Kind::Quote, 0, {{"quoted", false, false}}},
        {Kind::SceneBreak, 0, {}},
    };
    EXPECT_EQ(document->blocks, expected);
}

TEST(Docx, RefusedFiles)
{
    std::string const big(2 * 1024 * 1024, 'a');
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        Limits limits;
        ReadError error;
    };
    Case const cases[] = {
        {"not an archive", {'h', 'e', 'l', 'l', 'o'}, {}, ReadError::Invalid},
        {"no body", package({{"word/styles.xml", "<w:styles/>"}}), {}, ReadError::Invalid},
        {"a body that is no XML", package({{"word/document.xml", "<w:document><w:body>"}}), {}, ReadError::Invalid},
        {"an encrypted package", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0}, {}, ReadError::Encrypted},
        {"macros", package({{"word/document.xml", body("")}, {"word/vbaProject.bin", "VBA"}}), {}, ReadError::Macros},
        {"past the inflated limit", package({{"word/document.xml", body("")}, {"word/media/a.bin", big}}), {1024 * 1024}, ReadError::TooLarge},
    };
    for (auto const& c : cases) {
        auto document = read(c.bytes, c.limits);
        ASSERT_FALSE(document) << c.name;
        EXPECT_EQ(document.error(), c.error) << c.name;
    }
}

}  // namespace
}  // namespace computer::docx
