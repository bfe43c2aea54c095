// Writing a Word document.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <zip.h>

#include "computer/docx/docx.h"
#include "util/fatal.h"

namespace computer::docx {

namespace {

// Each part that has its own Override here must be added to the package under that name, because a
// reader learns a part's type from this list. The two Default entries cover the relationship parts
// and any other .xml by extension. A new part needs an entry here as well as its own add() call.
constexpr std::string_view content_types =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>)"
    R"(</Types>)";

// The package's entry point: a reader opens _rels/.rels first and follows its officeDocument
// relationship to the main part. The target is relative to the package root.
constexpr std::string_view package_relations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Relationships of word/document.xml, so their targets are relative to word/. The body never cites
// these ids. Word finds the styles and the numbering by relationship type, and without these
// entries it would ignore both parts.
constexpr std::string_view document_relations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)"
    R"(</Relationships>)";

// The URI bound to the prefix w in the styles, numbering and document parts. Word recognises
// elements by this URI, so the three must agree.
constexpr std::string_view namespace_w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// What Word shows between two scenes, and what the reader takes for one.
constexpr std::string_view scene_break_text = "* * *";

// The bulleted list's numbering, then one numbering per numbered list, so that each list counts
// from 1.
constexpr int bullet_numbering = 1;

// The paragraph styles a manuscript uses, sized like a word processor's defaults.
std::string styles()
{
    // The style ids written below are the ones properties() refers to. A w:pStyle naming an id
    // that is missing here falls back to the default style.
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles xmlns:w="{}">)", namespace_w);
    // w:sz counts half-points, so 24 is 12 pt. The other styles are based on Normal and override
    // only what differs.
    xml += R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)";
    xml += R"(<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:rPr><w:sz w:val="56"/></w:rPr></w:style>)";
    // Half-point sizes for heading levels 1 to 6, read at level - 1: level 1 gets 40, which is 20
    // pt, and levels 5 and 6 share 24.
    constexpr int sizes[] = {40, 32, 28, 26, 24, 24};
    for (int level = 1; level <= 6; ++level) {
        // Outline levels count from 0 while style names count from 1, so Heading1 carries
        // outlineLvl 0. keepNext keeps a heading on the same page as the paragraph after it.
        xml += fmt::format(R"(<w:style w:type="paragraph" w:styleId="Heading{0}"><w:name w:val="heading {0}"/><w:basedOn w:val="Normal"/>)"
                           R"(<w:pPr><w:keepNext/><w:outlineLvl w:val="{1}"/></w:pPr><w:rPr><w:b/><w:sz w:val="{2}"/></w:rPr></w:style>)",
                           level, level - 1, sizes[level - 1]);
    }
    xml += R"(<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Normal"/>)"
           R"(<w:pPr><w:ind w:left="720" w:right="720"/></w:pPr><w:rPr><w:i/></w:rPr></w:style>)";
    // The bullet style carries its numbering itself, since all bulleted items share one.
    // ListNumber below sets only the indent, because its numId differs from list to list and is
    // written on the paragraph.
    xml += fmt::format(R"(<w:style w:type="paragraph" w:styleId="ListBullet"><w:name w:val="List Bullet"/><w:basedOn w:val="Normal"/>)"
                       R"(<w:pPr><w:numPr><w:numId w:val="{}"/></w:numPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:style>)",
                       bullet_numbering);
    xml += R"(<w:style w:type="paragraph" w:styleId="ListNumber"><w:name w:val="List Number"/><w:basedOn w:val="Normal"/>)"
           R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:style>)";
    return xml + "</w:styles>";
}

// The bullet, then a decimal numbering restarted for each of `numbered_lists`.
std::string numbering(int numbered_lists)
{
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:numbering xmlns:w="{}">)", namespace_w);
    // The schema wants every abstractNum before the first num, so both definitions come ahead of
    // the instances that refer to them.
    xml += R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="bullet"/>)"
           R"(<w:lvlText w:val="•"/><w:lvlJc w:val="left"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)";
    xml += R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
           R"(<w:lvlText w:val="%1."/><w:lvlJc w:val="left"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)";
    xml += fmt::format(R"(<w:num w:numId="{}"><w:abstractNumId w:val="0"/></w:num>)", bullet_numbering);
    for (int list = 0; list < numbered_lists; ++list) {
        // Instances of one abstractNum would go on counting from each other, so each list gets its
        // own num with a startOverride of 1. The ids follow the bullet's: with two lists they are
        // 2 and 3, the same ids properties() writes.
        xml += fmt::format(R"(<w:num w:numId="{}"><w:abstractNumId w:val="1"/>)"
                           R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>)",
                           bullet_numbering + 1 + list);
    }
    return xml + "</w:numbering>";
}

// Appends text escaped for element content or a quoted attribute. The control character test
// compares the byte as unsigned, because the bytes of a multi-byte UTF-8 character would be
// negative as signed chars and would be dropped.
void escape_into(std::string& xml, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': xml += "&amp;"; break;
        case '<': xml += "&lt;"; break;
        case '>': xml += "&gt;"; break;
        case '"': xml += "&quot;"; break;
        default:
            // Control characters other than tab and line breaks cannot stand in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                xml += c;
            }
        }
    }
}

// One run becomes one w:r, with its line breaks inside it so that the formatting is stated once.
// An empty text still gives one empty w:t.
void run_into(std::string& xml, Run const& run)
{
    xml += "<w:r>";
    if (run.bold || run.italic) {
        xml += "<w:rPr>";
        xml += run.bold ? "<w:b/>" : "";
        xml += run.italic ? "<w:i/>" : "";
        xml += "</w:rPr>";
    }
    // A line break inside a run is a break element; the text around it keeps its spaces.
    std::string_view rest = run.text;
    // Splits the text at each newline and writes a break before every piece but the first. "a\nb"
    // gives a, break, b; a text ending in a newline gives a last empty piece, so its break is
    // kept.
    for (bool first = true;; first = false) {
        auto const end = rest.find('\n');
        if (!first) {
            xml += "<w:br/>";
        }
        xml += R"(<w:t xml:space="preserve">)";
        // With no newline left, end is npos and substr takes the whole rest.
        escape_into(xml, rest.substr(0, end));
        xml += "</w:t>";
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    xml += "</w:r>";
}

// The paragraph's properties by its kind; a numbered item names its list's numbering.
std::string properties(Block const& block, int numbered_list)
{
    switch (block.kind) {
    case Block::Kind::Title:
        return R"(<w:pPr><w:pStyle w:val="Title"/></w:pPr>)";
    case Block::Kind::Heading:
        // Styles exist for levels 1 to 6 only, so a level outside them takes the nearest: 0
        // becomes Heading1 and 9 becomes Heading6.
        return fmt::format(R"(<w:pPr><w:pStyle w:val="Heading{}"/></w:pPr>)", std::clamp(block.level, 1, 6));
    case Block::Kind::Quote:
        return R"(<w:pPr><w:pStyle w:val="Quote"/></w:pPr>)";
    case Block::Kind::BulletItem:
        return R"(<w:pPr><w:pStyle w:val="ListBullet"/></w:pPr>)";
    case Block::Kind::NumberedItem:
        // numbered_list counts from 1 here, so the first list gets numId 2, just past the bullet's
        // 1.
        return fmt::format(R"(<w:pPr><w:pStyle w:val="ListNumber"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="{}"/></w:numPr></w:pPr>)",
                           bullet_numbering + numbered_list);
    case Block::Kind::Paragraph:
    case Block::Kind::PageBreak:
    case Block::Kind::SceneBreak:
        break;
    }
    // An empty result leaves the paragraph in the default style, Normal. Page and scene breaks are
    // listed to keep the switch complete; body() writes them itself and does not ask for their
    // properties.
    return {};
}

// The body and how many numbered lists it holds.
std::pair<std::string, int> body(Document const& document)
{
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{}"><w:body>)", namespace_w);
    int numbered_lists = 0;
    Block::Kind previous = Block::Kind::Paragraph;
    for (Block const& block : document.blocks) {
        // A numbered item after any other kind of block starts a new list. Two items, a paragraph
        // and one more item make two lists, and the last item shows 1 again.
        if (block.kind == Block::Kind::NumberedItem && previous != Block::Kind::NumberedItem) {
            ++numbered_lists;
        }
        // Set before the breaks below leave the loop body, so that a page or scene break also ends
        // a numbered list.
        previous = block.kind;
        if (block.kind == Block::Kind::PageBreak) {
            xml += R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)";
            continue;
        }
        if (block.kind == Block::Kind::SceneBreak) {
            xml += fmt::format(R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>{}</w:t></w:r></w:p>)", scene_break_text);
            continue;
        }
        xml += "<w:p>";
        xml += properties(block, numbered_lists);
        for (Run const& run : block.runs) {
            run_into(xml, run);
        }
        xml += "</w:p>";
    }
    // The count goes to numbering(), which must define an instance for each list number handed to
    // properties() above.
    return {xml + "</w:body></w:document>", numbered_lists};
}

// Lets unique_ptr drop its reference to a libzip source, which is reference counted.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Adds one part under its path in the package. The archive reads a part's bytes only when it is
// closed, long after `text` is gone, so they are copied to the heap first. The copy comes from
// malloc because libzip releases it with free.
void add(zip_t* archive, char const* name, std::string text)
{
    // libzip frees the copy once the archive is written.
    auto* copy = static_cast<char*>(std::malloc(text.size()));
    std::memcpy(copy, text.data(), text.size());
    // The last argument, 1, hands the copy over to the source.
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (source == nullptr || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        util::fatal(fmt::format("a docx part could not be added: {}", zip_strerror(archive)));
    }
}

}  // namespace

// Builds the whole package in memory: parts are added to an archive over a growable buffer,
// closing the archive writes the zip into that buffer, and the bytes are then read back out. Each
// failure tested on the way ends in util::fatal.
std::vector<std::uint8_t> write(Document const& document)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    // Kept past the archive's close, which would otherwise free it: it holds the written package.
    zip_source_keep(buffer.get());
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        util::fatal("a docx package could not be started in memory");
    }
    add(archive, "[Content_Types].xml", std::string(content_types));
    add(archive, "_rels/.rels", std::string(package_relations));
    add(archive, "word/_rels/document.xml.rels", std::string(document_relations));
    // The body must be built before the numbering part, which needs its count of lists.
    auto [xml, numbered_lists] = body(document);
    add(archive, "word/document.xml", std::move(xml));
    add(archive, "word/styles.xml", styles());
    add(archive, "word/numbering.xml", numbering(numbered_lists));
    // The zip is produced here, not by the add() calls, so errors in compressing or writing the
    // parts show up only now.
    if (zip_close(archive) != 0) {
        util::fatal(fmt::format("a docx package could not be written: {}", zip_strerror(archive)));
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer.get()) != 0) {
        util::fatal("the written docx package could not be read back");
    }
    // The size is taken by seeking to the end and asking for the position; the second seek goes
    // back so that the read starts at the first byte.
    zip_source_seek(buffer.get(), 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer.get())));
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return bytes;
}

}  // namespace computer::docx
