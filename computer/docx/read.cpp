// Reading a Word document's paragraphs.

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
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

// Whether each numbering of the package counts (rather than bullets), by its id: what a list item
// that names its numbering but no list style is.
using Counting = std::map<std::string, bool, std::less<>>;

Counting counting_of(pugi::xml_node numbering)
{
    std::map<std::string, bool, std::less<>> abstract;
    for (pugi::xml_node definition : numbering.children("w:abstractNum")) {
        pugi::xml_node const first = definition.find_child_by_attribute("w:lvl", "w:ilvl", "0");
        std::string_view const format = first.child("w:numFmt").attribute("w:val").as_string("bullet");
        abstract[definition.attribute("w:abstractNumId").as_string()] = format != "bullet" && format != "none";
    }
    Counting counting;
    for (pugi::xml_node number : numbering.children("w:num")) {
        auto const found = abstract.find(std::string_view(number.child("w:abstractNumId").attribute("w:val").as_string()));
        counting[number.attribute("w:numId").as_string()] = found != abstract.end() && found->second;
    }
    return counting;
}

// The texts a manuscript puts between two scenes. Only a centred one is taken for a break: a
// paragraph that merely reads "#" is the writer's text and comes back as it was written.
bool scene_break(pugi::xml_node properties, std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (std::string_view(properties.child("w:jc").attribute("w:val").as_string()) != "center" ||
        first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return text == "* * *" || text == "***" || text == "#" || text == "\u2042";
}

class BodyReader {
public:
    explicit BodyReader(Counting counting) : counting_(std::move(counting)) {}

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
        if (pugi::xml_node const numbered = properties.child("w:numPr"); numbered && block.kind == Block::Kind::Paragraph) {
            auto const counts = counting_.find(std::string_view(numbered.child("w:numId").attribute("w:val").as_string()));
            // Numbering 0, or one the package does not define, makes no list.
            if (counts != counting_.end()) {
                block.kind = counts->second ? Block::Kind::NumberedItem : Block::Kind::BulletItem;
            }
        }
        runs(node, block);
        if (block.kind == Block::Kind::Paragraph && scene_break(properties, block.text())) {
            block = Block{Block::Kind::SceneBreak, 0, {}};
        }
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
        } else if (lower == "quote" || lower == "intensequote") {
            block.kind = Block::Kind::Quote;
        } else if (lower.starts_with("listbullet")) {
            block.kind = Block::Kind::BulletItem;
        } else if (lower.starts_with("listnumber")) {
            block.kind = Block::Kind::NumberedItem;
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
        if (!block.runs.empty() || block.kind == Block::Kind::SceneBreak) {
            document_.blocks.push_back(std::move(block));
        }
    }

    Counting counting_;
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
    // A package without numbering, or with numbering that does not read, has bullets only.
    Counting counting;
    pugi::xml_document numbering;
    if (auto numbering_xml = package_part(bytes, "word/numbering.xml", limits);
        numbering_xml && numbering.load_buffer(numbering_xml->data(), numbering_xml->size())) {
        counting = counting_of(numbering.child("w:numbering"));
    }
    return BodyReader(std::move(counting)).read(body);
}

}  // namespace computer::docx
