// Turning a document's lines into a Word document.

#include <fstream>

#include "computer/docx/docx.h"
#include "computer/document_lines.h"
#include "computer/readers.h"

namespace computer {

// Makes one block of one plain run for each line, in order. A line with heading 0 keeps the
// block's default kind.
docx::Document word_document(std::vector<Line> lines)
{
    docx::Document document;
    for (auto& line : lines) {
        docx::Block block;
        if (line.heading > 0) {
            block.kind = docx::Block::Kind::Heading;
            // Levels stop at 6, so a heading of 7 is written as 6.
            block.level = std::min(line.heading, 6);
        }
        block.runs.push_back(docx::Run{.text = std::move(line.text), .bold = false, .italic = false});
        document.blocks.push_back(std::move(block));
    }
    return document;
}

std::expected<void, ComputerError> to_word(std::filesystem::path const& source, std::filesystem::path const& target)
{
    auto const kind = Kind::of(source);
    if (!kind) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    auto lines = document_lines(source, *kind);
    if (!lines) {
        return std::unexpected(lines.error());
    }
    auto const bytes = docx::write(word_document(std::move(*lines)));
    // Opened only after the source has been read and converted, so a source that fails leaves an
    // existing target untouched.
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered. Checking the stream afterwards covers a failed open,
    // write or flush at once.
    file.close();
    if (!file) {
        return std::unexpected(ComputerError::read_failed(std::make_error_code(std::errc::io_error)));
    }
    return {};
}

}  // namespace computer
