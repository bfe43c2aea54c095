// Reading a Word document's paragraphs.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <pugixml.hpp>

#include "computer/docx/docx.h"
#include "computer/docx/package.h"

namespace computer::docx {

namespace {

// An OLE compound file: what Word writes for a password-protected document.
constexpr std::array<std::uint8_t, 8> compound_file{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A run property that is on unless it says otherwise (`<w:b/>`, `<w:b w:val="0"/>`).
bool on(pugi::xml_node properties, char const* name)
{
    pugi::xml_node toggle = properties.child(name);
    if (!toggle) {
        return false;
    }
    std::string_view const value = toggle.attribute("w:val").as_string("true");
    return value != "0" && value != "false" && value != "none";
}

class BodyReader {
public:
    Document read(pugi::xml_node body)
    {
        for (pugi::xml_node node : body.children()) {
            block(node);
        }
        return std::move(document_);
    }

private:
    void block(pugi::xml_node node)
    {
        std::string_view const name = node.name();
        if (name == "w:p") {
            paragraph(node);
        } else if (name == "w:tbl" || name == "w:sdt" || name == "w:sdtContent" || name == "w:tr" || name == "w:tc") {
            // A table's cells and content controls hold paragraphs of their own.
            for (pugi::xml_node child : node.children()) {
                block(child);
            }
        }
    }

    void paragraph(pugi::xml_node node)
    {
        pugi::xml_node const properties = node.child("w:pPr");
        if (on(properties, "w:pageBreakBefore")) {
            page_break();
        }
        Block block = styled(properties.child("w:pStyle").attribute("w:val").as_string());
        runs(node, block);
        flush(std::move(block));
    }

    static Block styled(std::string_view style)
    {
        Block block;
        std::string lower(style);
        std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        std::erase(lower, ' ');
        if (lower == "title") {
            block.kind = Block::Kind::Title;
        } else if (lower.starts_with("heading") && lower.size() == 8 && lower[7] >= '1' && lower[7] <= '6') {
            block.kind = Block::Kind::Heading;
            block.level = lower[7] - '0';
        }
        return block;
    }

    // The runs of a paragraph, hyperlinks and inserted text included; a page break inside one
    // ends the block there and starts the next after it.
    void runs(pugi::xml_node parent, Block& block)
    {
        for (pugi::xml_node child : parent.children()) {
            std::string_view const name = child.name();
            if (name == "w:r") {
                run(child, block);
            } else if (name == "w:hyperlink" || name == "w:ins" || name == "w:smartTag" || name == "w:fldSimple") {
                runs(child, block);
            }
        }
    }

    void run(pugi::xml_node node, Block& block)
    {
        pugi::xml_node const properties = node.child("w:rPr");
        bool const bold = on(properties, "w:b");
        bool const italic = on(properties, "w:i");
        for (pugi::xml_node child : node.children()) {
            std::string_view const name = child.name();
            if (name == "w:t") {
                append(block, child.text().get(), bold, italic);
            } else if (name == "w:tab") {
                append(block, "\t", bold, italic);
            } else if (name == "w:br" && std::string_view(child.attribute("w:type").as_string()) == "page") {
                Block rest;
                rest.kind = block.kind;
                rest.level = block.level;
                flush(std::exchange(block, std::move(rest)));
                page_break();
            } else if (name == "w:br" || name == "w:cr") {
                append(block, "\n", bold, italic);
            }
        }
    }

    static void append(Block& block, std::string_view text, bool bold, bool italic)
    {
        if (text.empty()) {
            return;
        }
        if (!block.runs.empty() && block.runs.back().bold == bold && block.runs.back().italic == italic) {
            block.runs.back().text += text;
        } else {
            block.runs.push_back(Run{std::string(text), bold, italic});
        }
    }

    void page_break() { document_.blocks.push_back(Block{Block::Kind::PageBreak, 0, {}}); }

    // Empty paragraphs are spacing, not text.
    void flush(Block block)
    {
        if (!block.runs.empty()) {
            document_.blocks.push_back(std::move(block));
        }
    }

    Document document_;
};

}  // namespace

std::string Block::text() const
{
    std::string joined;
    for (auto const& run : runs) {
        joined += run.text;
    }
    return joined;
}

std::string_view describe(ReadError error)
{
    switch (error) {
    case ReadError::Invalid:
        return "the file is no Word document";
    case ReadError::Encrypted:
        return "the document is password-protected";
    case ReadError::Macros:
        return "the document carries macros";
    case ReadError::TooLarge:
        return "the document inflates past its limit";
    }
    return "the file is no Word document";
}

std::expected<Document, ReadError> read(std::span<std::uint8_t const> bytes, Limits limits)
{
    if (bytes.size() >= compound_file.size() && std::equal(compound_file.begin(), compound_file.end(), bytes.begin())) {
        return std::unexpected(ReadError::Encrypted);
    }
    auto body_xml = package_part(bytes, "word/document.xml", limits);
    if (!body_xml) {
        return std::unexpected(body_xml.error());
    }
    pugi::xml_document xml;
    // The default parse reads no document type and expands no entity of its own: the part is
    // data, never a recipe. A text element holding only spaces is kept: it is the space between
    // two differently formatted words.
    if (!xml.load_buffer(body_xml->data(), body_xml->size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
        return std::unexpected(ReadError::Invalid);
    }
    pugi::xml_node const body = xml.child("w:document").child("w:body");
    if (!body) {
        return std::unexpected(ReadError::Invalid);
    }
    return BodyReader().read(body);
}

}  // namespace computer::docx
