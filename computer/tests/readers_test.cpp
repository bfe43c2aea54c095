// Each kind of the writer's documents read to its text, and the errors each can end in.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "computer/docx/docx.h"
#include "computer/docx/tests/zip_package.h"
#include "computer/readers.h"
#include "computer/tests/folder.h"
#include "util/utf8.h"

namespace computer {
namespace {

using fixtures::Folder;

// Binary mode keeps line ends and archive bytes as they are. A file that can't be opened gives an
// empty string.
std::string read_bytes(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The span only refers to the string's bytes. Passing a temporary string works within a single
// call, as below, provided the callee keeps nothing that points into it.
std::span<std::uint8_t const> span_of(std::string const& bytes)
{
    return {reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size()};
}

TEST(PlainText, DecodesRepairsAndBoundsTheFile)
{
    Folder folder;
    // One byte order mark at the start is dropped. A second one is text and stays, as the next
    // line expects.
    EXPECT_EQ(plain_text(folder.write("a.txt", "\xEF\xBB\xBFline")).value(), "line");
    EXPECT_EQ(plain_text(folder.write("b.txt", "\xEF\xBB\xBF\xEF\xBB\xBFtwo")).value(), "\xEF\xBB\xBFtwo");
    // 0xC3 opens a two-byte sequence that "(" can't complete, so that byte alone becomes U+FFFD
    // and the "(" survives.
    EXPECT_EQ(plain_text(folder.write("c.md", "ok \xC3( end")).value(), "ok \xEF\xBF\xBD( end");

    // The limit is inclusive: a file of exactly this many bytes is read whole, and one byte more
    // is refused rather than cut short.
    std::string exact(plain_text_bytes, 'x');
    EXPECT_EQ(plain_text(folder.write("exact.txt", exact))->size(), plain_text_bytes);
    exact += 'x';
    EXPECT_EQ(plain_text(folder.write("over.txt", exact)).error(), ComputerError::too_large());

    // The system's own error code is carried through, and its message forms the end of the text
    // shown to the writer.
    auto const missing = plain_text(folder.path() / "missing.txt").error();
    EXPECT_EQ(missing.which(), ComputerError::ReadFailed);
    EXPECT_EQ(missing.system_error(), std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(missing.text(), "the file couldn't be read: No such file or directory");
}

TEST(PdfText, JoinsThePagesAndRefusesWhatIsNoPdf)
{
    // The tests run in the folder above them.
    auto const text = pdf_text("tests/data/two_pages.pdf");
    ASSERT_TRUE(text) << text.error().text();
    // Pages are joined by a single line end, with none after the last.
    EXPECT_EQ(*text, "First page\nSecond page");

    // Two columns, the right one drawn first: each is read whole, the left one first.
    auto const columns = pdf_text("tests/data/two_columns.pdf");
    ASSERT_TRUE(columns) << columns.error().text();
    // Lines within a column end in one line end, and the two columns are set apart by a blank
    // line.
    EXPECT_EQ(*columns, "The harbour slept under\na blanket of grey fog,\nand the boats rocked\nat their moorings.\n\n"
                        "Across the bay a bell\nrang for the ferry that\nwould not come until\nthe tide turned again.");

    // Enough pages to be read on several threads: they still come in their order.
    auto const pages = pdf_text("tests/data/many_pages.pdf");
    ASSERT_TRUE(pages) << pages.error().text();
    std::string expected;
    for (int n = 1; n <= 24; ++n) {
        // The separator comes before every page but the first, so the expected text has no line
        // end at its close.
        expected += fmt::format("{}Page {} of the tide.", n > 1 ? "\n" : "", n);
    }
    EXPECT_EQ(*pages, expected);

    Folder folder;
    // Poppler reports a damaged file and a missing one alike, so here a missing file is a text
    // error and carries no system error code, unlike in the other readers.
    for (auto const& path : {folder.write("bad.pdf", "%PDF-1.4 nothing"), folder.path() / "missing.pdf"}) {
        auto const error = pdf_text(path).error();
        EXPECT_EQ(error, ComputerError::text_failed("poppler couldn't open it"));
        EXPECT_EQ(error.text(), "the file's text couldn't be read: poppler couldn't open it");
    }
}

TEST(DocumentText, ReadsEachKindOfDocument)
{
    Folder folder;
    docx::Document word;
    // The page break must leave no line, and the three runs of the last paragraph must join into
    // one line, the bold space included, with their formatting gone.
    word.blocks.push_back({docx::Block::Kind::Heading, 1, {{"Chapter one", false, false}}});
    word.blocks.push_back({docx::Block::Kind::PageBreak, 0, {}});
    word.blocks.push_back({docx::Block::Kind::Paragraph, 0, {{"It", false, false}, {" ", true, false}, {"rained.", false, true}}});
    // Text under w:del was removed with change tracking on and is still stored in the file; only
    // "kept" may be read.
    auto const tracked = docx::fixtures::package({{"word/document.xml", R"(<w:document xmlns:w="w"><w:body>
        <w:p><w:r><w:t>kept</w:t></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del></w:p></w:body></w:document>)"}});
    // The double space in the heading collapses to one, while text:s with a count of 3 gives three
    // real spaces, so the paragraph starts "A   b". The tab and the line break become their
    // characters, the space between the two spans is kept, and both the tracked deletion and the
    // annotation vanish.
    auto const odt = docx::fixtures::package({{"content.xml", R"(<office:document-content xmlns:office="o" xmlns:text="t">
        <office:body><office:text>
        <text:tracked-changes><text:changed-region><text:deletion><text:p>deleted</text:p></text:deletion></text:changed-region></text:tracked-changes>
        <text:h text:outline-level="2">Part  two</text:h>
        <text:p>A<text:s text:c="3"/>b<text:tab/>c<text:line-break/><text:span>next</text:span> <text:span>line</text:span><office:annotation><text:p>note</text:p></office:annotation></text:p>
        <text:list><text:list-item><text:p>item</text:p></text:list-item></text:list>
        </office:text></office:body></office:document-content>)"}});

    struct Case {
        char const* name;
        std::filesystem::path path;
        Kind kind;
        std::string text;
    };
    // The files are written while the array is built. An .rtfd document is a folder, so its case
    // takes the parent of the file written inside it. In the web page, line ends and repeated
    // spaces collapse except inside pre, br starts a new line, and head content and scripts give
    // no text. In the last case the byte 0xEF is decoded as windows-1252 and comes out as the
    // UTF-8 pair C3 AF.
    Case const cases[] = {
        {"docx", folder.write("Chapter one.docx", docx::write(word)), Kind::Word, "Chapter one\nIt rained."},
        {"docx without deleted text", folder.write("tracked.docx", tracked), Kind::Word, "kept"},
        {"odt", folder.write("Part.odt", odt), Kind::OpenDocument, "Part two\nA   b\tc\nnext line\nitem"},
        {"rtf", folder.write("Letters.rtf", R"({\rtf1 Dear A,\par yours.})"), Kind::RichText, "Dear A,\nyours."},
        {"rtfd", folder.write("Pack.rtfd/TXT.rtf", R"({\rtf1 inside})").parent_path(), Kind::RichText, "inside"},
        {"html", folder.write("page.html", R"(<!DOCTYPE html><html><head><title>T</title><style>p{}</style>
            <script>alert(1)</script></head><body><h1>The  title</h1><p>Fish &amp; chips,<br>peas <b>and</b>
            caf&eacute;</p><pre>a  b
c</pre><img src="http://example.invalid/x.png"></body></html>)"),
         Kind::WebPage, "The title\nFish & chips,\npeas and caf\xC3\xA9\na  b\nc"},
        {"html in a code page it declares", folder.write("old.htm", "<meta charset=\"windows-1252\"><p>na\xEFve</p>"),
         Kind::WebPage, "na\xC3\xAFve"},
    };
    for (auto const& c : cases) {
        auto const text = document_text(c.path, c.kind);
        // An assertion here ends the whole test at the first document that can't be read, since
        // taking the value of a failed result isn't valid. The name tells which case it was.
        ASSERT_TRUE(text) << c.name << ": " << text.error().text();
        EXPECT_EQ(*text, c.text) << c.name;
    }
}

TEST(DocumentText, FailsWithTheReasonAndReadsNoOldFormats)
{
    Folder folder;
    struct Case {
        char const* name;
        std::filesystem::path path;
        Kind kind;
        ComputerError error;
    };
    // A kind takes in more formats than can be read: old.doc is of Kind::Word and the web archive
    // of Kind::WebPage, yet both end as unsupported. Errors from the file system stay read errors
    // with their code, while a file that opens but has the wrong content gives a text error with
    // the reason.
    Case const cases[] = {
        {"old Word", folder.write("old.doc", "\xD0\xCF\x11\xE0"), Kind::Word, ComputerError::unsupported()},
        {"web archive", folder.write("a.webarchive", "bplist"), Kind::WebPage, ComputerError::unsupported()},
        {"missing docx", folder.path() / "gone.docx", Kind::Word,
         ComputerError::read_failed(std::make_error_code(std::errc::no_such_file_or_directory))},
        {"docx that is no archive", folder.write("bad.docx", "words"), Kind::Word,
         ComputerError::text_failed("the file is no Word document")},
        {"odt without content", folder.write("bad.odt", docx::fixtures::package({{"mimetype", "x"}})),
         Kind::OpenDocument, ComputerError::text_failed("the file is no OpenDocument text")},
        {"rtf that is no RTF", folder.write("bad.rtf", "hello"), Kind::RichText,
         ComputerError::text_failed("the RTF reader couldn't read it")},
        {"a folder", folder.path(), Kind::Word, ComputerError::read_failed(std::make_error_code(std::errc::is_a_directory))},
    };
    for (auto const& c : cases) {
        auto const text = document_text(c.path, c.kind);
        ASSERT_FALSE(text) << c.name;
        EXPECT_EQ(text.error(), c.error) << c.name << ": " << text.error().text();
    }
}

TEST(HtmlLines, BytesThatBreakTheirEncodingStillGiveValidText)
{
    // Read as UTF-16 by its first bytes, failing the conversion part way.
    std::string const page("\x02\0\0\0\0&\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 22);
    auto const lines = html_lines(page);
    ASSERT_TRUE(lines);
    // No particular text is expected, only that each line is valid UTF-8, so a page that gives no
    // lines would pass too.
    for (auto const& line : *lines) {
        EXPECT_TRUE(util::utf8::is_valid(line.text));
    }
}

TEST(ToWord, WritesALineAParagraphAndKeepsHeadings)
{
    Folder folder;
    auto const html = folder.write("Notes.html", "<h2>Plan</h2><p>first<br>second</p><p>third</p>");
    auto const rtf = folder.write("Letters.rtf", R"({\rtf1 Dear A,\par\par yours.})");
    auto const target = folder.path() / "out.docx";

    ASSERT_TRUE(to_word(html, target));
    auto const from_html = docx::read(span_of(read_bytes(target)));
    ASSERT_TRUE(from_html);
    // The br splits its paragraph, so the page gives four blocks: "Plan", "first", "second" and
    // "third".
    ASSERT_EQ(from_html->blocks.size(), 4u);
    EXPECT_EQ(from_html->blocks[0].kind, docx::Block::Kind::Heading);
    EXPECT_EQ(from_html->blocks[0].level, 2);
    EXPECT_EQ(from_html->blocks[0].text(), "Plan");
    EXPECT_EQ(from_html->blocks[1].text(), "first");
    EXPECT_EQ(from_html->blocks[2].text(), "second");
    EXPECT_EQ(from_html->blocks[3].kind, docx::Block::Kind::Paragraph);

    // The second document goes to the same target, so it also checks that the earlier one is
    // replaced completely.
    ASSERT_TRUE(to_word(rtf, target));
    auto const from_rtf = docx::read(span_of(read_bytes(target)));
    ASSERT_TRUE(from_rtf);
    // The two \par in a row enclose an empty line, which makes no block of its own.
    ASSERT_EQ(from_rtf->blocks.size(), 2u);
    EXPECT_EQ(from_rtf->blocks[1].text(), "yours.");

    // The kind comes from the name alone, so a missing .rtf gets past that step and fails when it
    // is opened.
    EXPECT_EQ(to_word(folder.path() / "gone.rtf", target).error().which(), ComputerError::ReadFailed);
    // A target that can't be written is reported as ReadFailed as well: to_word has no separate
    // error for writing.
    EXPECT_EQ(to_word(html, folder.path() / "no/such/folder/out.docx").error().which(), ComputerError::ReadFailed);
}

}  // namespace
}  // namespace computer
