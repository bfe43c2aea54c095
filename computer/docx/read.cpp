#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <pugixml.hpp>
#include <zip.h>

#include "computer/docx/docx.h"

namespace computer::docx {

namespace {

// An OLE compound file: what Word writes for a password-protected document.
constexpr std::array<std::uint8_t, 8> compound_file{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

std::optional<Archive> open_archive(std::span<std::uint8_t const> bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return std::nullopt;
    }
    return Archive(archive);
}

// The checks of the whole archive before any entry is inflated.
std::optional<ReadError> refused(zip_t* archive, Limits limits)
{
    auto const entries = zip_get_num_entries(archive, 0);
    std::uint64_t inflated = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            return ReadError::Invalid;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            return ReadError::Encrypted;
        }
        if ((stat.valid & ZIP_STAT_NAME) != 0 && std::string_view(stat.name).ends_with("vbaProject.bin")) {
            return ReadError::Macros;
        }
        if ((stat.valid & ZIP_STAT_SIZE) != 0) {
            inflated += stat.size;
            if (inflated > limits.inflated_bytes) {
                return ReadError::TooLarge;
            }
        }
    }
    return std::nullopt;
}

// The entry's bytes, never more than `limit`: the sizes an archive states are not believed.
std::optional<std::string> entry(zip_t* archive, char const* name, std::uint64_t limit)
{
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        auto const got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0 || text.size() + static_cast<std::uint64_t>(got) > limit) {
            zip_fclose(file);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    return text;
}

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
    auto archive = open_archive(bytes);
    if (!archive) {
        return std::unexpected(ReadError::Invalid);
    }
    if (auto refusal = refused(archive->get(), limits)) {
        return std::unexpected(*refusal);
    }
    auto body_xml = entry(archive->get(), "word/document.xml", limits.inflated_bytes);
    if (!body_xml) {
        return std::unexpected(ReadError::Invalid);
    }
    pugi::xml_document xml;
    // The default parse reads no document type and expands no entity of its own: the part is
    // data, never a recipe.
    if (!xml.load_buffer(body_xml->data(), body_xml->size(), pugi::parse_default)) {
        return std::unexpected(ReadError::Invalid);
    }
    pugi::xml_node const body = xml.child("w:document").child("w:body");
    if (!body) {
        return std::unexpected(ReadError::Invalid);
    }
    return BodyReader().read(body);
}

}  // namespace computer::docx
