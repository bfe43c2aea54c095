#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Word documents (.docx) as a list of blocks: paragraphs, the title, headings, quotes, list items,
// scene breaks and page breaks, with bold and italic runs. That is all a manuscript carries between
// the application and the service; everything else in a document (tables, pictures, comments,
// fields) is read as its text or left out.
namespace computer::docx {

struct Run {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool operator==(Run const&) const = default;
};

struct Block {
    // A scene break is a centred "* * *" paragraph in Word; list items are flat, one level deep.
    enum class Kind : std::uint8_t { Paragraph, Title, Heading, PageBreak, Quote, BulletItem, NumberedItem, SceneBreak };
    Kind kind = Kind::Paragraph;
    // 1 to 6 for a heading; 0 otherwise.
    int level = 0;
    std::vector<Run> runs;

    // The runs' text joined.
    std::string text() const;
    bool operator==(Block const&) const = default;
};

struct Document {
    std::vector<Block> blocks;
    bool operator==(Document const&) const = default;
};

// Why a file is not read.
enum class ReadError : std::uint8_t {
    // Not a zip archive, or one without a document body, or a body that is no XML.
    Invalid,
    // A password-protected document: an encrypted package, or encrypted entries.
    Encrypted,
    // Macros ride along (a VBA project part).
    Macros,
    // The archive would inflate past the limit.
    TooLarge,
};
std::string_view describe(ReadError error);

struct Limits {
    // What the archive's entries may inflate to, together.
    std::uint64_t inflated_bytes = 50ull * 1024 * 1024;
};

[[nodiscard]] std::expected<Document, ReadError> read(std::span<std::uint8_t const> bytes, Limits limits = {});

// A complete .docx package: the document, its styles (Title, Heading 1 to 6, Quote, List Bullet,
// List Number), the lists' numbering and its relations.
std::vector<std::uint8_t> write(Document const& document);

}  // namespace computer::docx
