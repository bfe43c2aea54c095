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

constexpr std::string_view content_types =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

constexpr std::string_view package_relations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view document_relations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view namespace_w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The paragraph styles a manuscript uses, sized like a word processor's defaults.
std::string styles()
{
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles xmlns:w="{}">)", namespace_w);
    xml += R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)";
    xml += R"(<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:rPr><w:sz w:val="56"/></w:rPr></w:style>)";
    constexpr int sizes[] = {40, 32, 28, 26, 24, 24};
    for (int level = 1; level <= 6; ++level) {
        xml += fmt::format(R"(<w:style w:type="paragraph" w:styleId="Heading{0}"><w:name w:val="heading {0}"/><w:basedOn w:val="Normal"/>)"
                           R"(<w:pPr><w:outlineLvl w:val="{1}"/></w:pPr><w:rPr><w:b/><w:sz w:val="{2}"/></w:rPr></w:style>)",
                           level, level - 1, sizes[level - 1]);
    }
    return xml + "</w:styles>";
}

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
    for (bool first = true;; first = false) {
        auto const end = rest.find('\n');
        if (!first) {
            xml += "<w:br/>";
        }
        xml += R"(<w:t xml:space="preserve">)";
        escape_into(xml, rest.substr(0, end));
        xml += "</w:t>";
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    xml += "</w:r>";
}

std::string body(Document const& document)
{
    std::string xml = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{}"><w:body>)", namespace_w);
    for (Block const& block : document.blocks) {
        if (block.kind == Block::Kind::PageBreak) {
            xml += R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)";
            continue;
        }
        xml += "<w:p>";
        if (block.kind == Block::Kind::Title) {
            xml += R"(<w:pPr><w:pStyle w:val="Title"/></w:pPr>)";
        } else if (block.kind == Block::Kind::Heading) {
            xml += fmt::format(R"(<w:pPr><w:pStyle w:val="Heading{}"/></w:pPr>)", std::clamp(block.level, 1, 6));
        }
        for (Run const& run : block.runs) {
            run_into(xml, run);
        }
        xml += "</w:p>";
    }
    return xml + "</w:body></w:document>";
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

void add(zip_t* archive, char const* name, std::string text)
{
    // libzip frees the copy once the archive is written.
    auto* copy = static_cast<char*>(std::malloc(text.size()));
    std::memcpy(copy, text.data(), text.size());
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (source == nullptr || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        util::fatal(fmt::format("a docx part could not be added: {}", zip_strerror(archive)));
    }
}

}  // namespace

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
    add(archive, "word/document.xml", body(document));
    add(archive, "word/styles.xml", styles());
    if (zip_close(archive) != 0) {
        util::fatal(fmt::format("a docx package could not be written: {}", zip_strerror(archive)));
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer.get()) != 0) {
        util::fatal("the written docx package could not be read back");
    }
    zip_source_seek(buffer.get(), 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer.get())));
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return bytes;
}

}  // namespace computer::docx
