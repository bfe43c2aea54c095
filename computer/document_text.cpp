// A document's lines and plain text, by its kind.

#include <span>

#include "computer/docx/docx.h"
#include "computer/document_lines.h"
#include "computer/file_bytes.h"
#include "computer/lines.h"
#include "computer/readers.h"
#include "util/ascii.h"

namespace computer {

namespace {

std::string extension_of(std::filesystem::path const& path)
{
    return util::ascii::lowered(path.extension().native());
}

std::span<std::uint8_t const> byte_span(std::string const& bytes)
{
    return {reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size()};
}

[[nodiscard]] std::expected<std::vector<Line>, ComputerError> word_lines(std::string const& bytes)
{
    auto document = docx::read(byte_span(bytes));
    if (!document) {
        return std::unexpected(ComputerError::text_failed(std::string(docx::describe(document.error()))));
    }
    std::vector<Line> lines;
    for (auto const& block : document->blocks) {
        int const heading = block.kind == docx::Block::Kind::Heading ? block.level
                            : block.kind == docx::Block::Kind::Title ? 1
                                                                     : 0;
        if (block.kind == docx::Block::Kind::PageBreak) {
            continue;
        }
        for (auto& line : split_lines(block.text())) {
            line.heading = heading;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// An .rtfd package is a folder; its text is the RTF document inside it.
[[nodiscard]] std::expected<std::string, ComputerError> rich_file_text(std::filesystem::path const& path)
{
    std::error_code ignored;
    auto bytes = file_bytes(std::filesystem::is_directory(path, ignored) ? path / "TXT.rtf" : path);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    auto text = rich_text(*bytes);
    if (!text) {
        return std::unexpected(ComputerError::text_failed("the RTF reader couldn't read it"));
    }
    return std::move(*text);
}

}  // namespace

std::vector<Line> split_lines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(Line{.text = std::string(line), .heading = 0});
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::expected<std::vector<Line>, ComputerError> document_lines(std::filesystem::path const& path, Kind kind)
{
    auto const extension = extension_of(path);
    if (kind == Kind::Pdf) {
        auto text = pdf_text(path);
        if (!text) {
            return std::unexpected(text.error());
        }
        return split_lines(*text);
    }
    if ((kind == Kind::Word && extension == ".doc") || (kind == Kind::WebPage && extension == ".webarchive")) {
        return std::unexpected(ComputerError::unsupported());
    }
    if (kind != Kind::Word && kind != Kind::RichText && kind != Kind::OpenDocument && kind != Kind::WebPage) {
        auto text = plain_text(path);
        if (!text) {
            return std::unexpected(text.error());
        }
        return split_lines(*text);
    }
    if (kind == Kind::RichText) {
        auto text = rich_file_text(path);
        if (!text) {
            return std::unexpected(text.error());
        }
        return split_lines(*text);
    }
    auto bytes = file_bytes(path);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    switch (kind) {
    case Kind::Word: return word_lines(*bytes);
    case Kind::OpenDocument: {
        auto lines = odt_lines(byte_span(*bytes));
        if (!lines) {
            return std::unexpected(ComputerError::text_failed(lines.error()));
        }
        return std::move(*lines);
    }
    default: {
        auto lines = html_lines(*bytes);
        if (!lines) {
            return std::unexpected(ComputerError::text_failed("libxml2 couldn't read it"));
        }
        return std::move(*lines);
    }
    }
}

std::expected<std::string, ComputerError> document_text(std::filesystem::path const& path, Kind kind)
{
    if (kind == Kind::Pdf) {
        return pdf_text(path);
    }
    if (kind == Kind::RichText) {
        // The RTF's own line ends stand: its text is not trimmed line by line.
        return rich_file_text(path);
    }
    if (kind != Kind::Word && kind != Kind::OpenDocument && kind != Kind::WebPage) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    auto lines = document_lines(path, kind);
    if (!lines) {
        return std::unexpected(lines.error());
    }
    return joined(*lines);
}

}  // namespace computer
