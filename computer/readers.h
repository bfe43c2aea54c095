#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "computer/error.h"
#include "computer/kind.h"

// The writer's documents turned into plain text, each kind by its own reader, all inside this
// program: nothing a document names is fetched or opened.
namespace computer {

// Text files up to 16 MiB (exactly 16 MiB is read): UTF-8 with invalid sequences replaced, one
// leading byte-order mark dropped.
inline constexpr std::uint64_t plain_text_bytes = 16ull * 1024 * 1024;
[[nodiscard]] std::expected<std::string, ComputerError> plain_text(std::filesystem::path const& path);

// A PDF's text, its pages joined by line ends.
[[nodiscard]] std::expected<std::string, ComputerError> pdf_text(std::filesystem::path const& path);

// An RTF document's text, or none when the bytes are no RTF.
std::optional<std::string> rich_text(std::string_view bytes);

// A PDF, Word, RTF (an .rtfd package by its TXT.rtf), OpenDocument or web document's text.
// Old Word files (.doc) and web archives are not read on this system.
[[nodiscard]] std::expected<std::string, ComputerError> document_text(std::filesystem::path const& path, Kind kind);

// Writes a Word document at `target` with a paragraph for each line of the source's text, its
// headings kept as headings.
[[nodiscard]] std::expected<void, ComputerError> to_word(std::filesystem::path const& source, std::filesystem::path const& target);

// A line of a document with the heading level it has (0: body text), what `to_word` writes.
struct Line {
    std::string text;
    int heading = 0;
    bool operator==(Line const&) const = default;
};

// The lines of an HTML document (any encoding it declares; UTF-8 when it declares none and is
// valid UTF-8), or none when libxml2 can make no document of it.
std::optional<std::vector<Line>> html_lines(std::string_view bytes);
// The lines of an OpenDocument text's content, or the reason it is not read.
[[nodiscard]] std::expected<std::vector<Line>, std::string> odt_lines(std::span<std::uint8_t const> bytes);

}  // namespace computer
