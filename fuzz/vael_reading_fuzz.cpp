// Any block texts and any quote: every occurrence is inside its block, the ranges come in order
// without overlap, and each one starts and ends on a character of the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "util/utf8.h"
#include "companion/follow/page.h"
#include "companion/milestones/milestones.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    namespace page = workspace::vael::follow::page;
    auto const require = [](bool holds) {
        if (!holds) {
            std::abort();
        }
    };
    // Parts split at NUL: the quote, the paragraph, then the blocks' texts, made well formed.
    std::vector<std::string> parts;
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    for (std::size_t start = 0;;) {
        auto const end = input.find('\0', start);
        parts.push_back(util::utf8::lossy(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    std::string const quote = parts[0];
    std::string const paragraph = parts.size() > 1 ? parts[1] : "";
    std::vector<page::TextBlock> blocks;
    page::Position at = 0;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        auto const units = util::utf8::utf16_length(parts[i]);
        blocks.push_back({parts[i], at + 1, at + 1 + units});
        at += units + 2;
    }
    for (auto const& block : blocks) {
        auto const found = page::occurrences(block.text, quote);
        for (std::size_t i = 0; i < found.size(); ++i) {
            require(util::utf8::is_char_boundary(block.text, found[i]) && found[i] + quote.size() <= block.text.size());
            require(i == 0 || found[i - 1] + quote.size() <= found[i]);
        }
        if (auto passage = page::quoted_in(block, quote)) {
            page::Position last = block.from;
            for (auto const& range : passage->ranges) {
                require(last <= range.from && range.from < range.to && range.to <= block.to);
                last = range.to;
            }
        }
    }
    if (auto passage = page::located(blocks, paragraph, quote)) {
        require(passage->block.from <= passage->block.to);
    }
    (void)workspace::vael::milestones::words(input);
    return 0;
}
