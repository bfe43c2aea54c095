// Any text through a Word copy and back: each line is a paragraph (or a heading, by the first byte)
// that reads back with the same text, so converting for an import loses nothing of the words.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "computer/docx/docx.h"
#include "computer/document_lines.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // What the readers hand over: valid UTF-8 without the control characters XML cannot carry.
    std::string text = util::utf8::lossy({reinterpret_cast<char const*>(data) + 1, size - 1});
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t'; });
    auto lines = computer::split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].heading = (data[0] >> (i % 8)) & 1 ? static_cast<int>(i % 6) + 1 : 0;
    }
    auto const bytes = computer::docx::write(computer::word_document(lines));
    auto const back = computer::docx::read(bytes);
    if (!back || back->blocks.size() != lines.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto const& block = back->blocks[i];
        int const heading = block.kind == computer::docx::Block::Kind::Heading ? block.level : 0;
        if (block.text() != lines[i].text || heading != lines[i].heading) {
            std::abort();
        }
    }
    return 0;
}
