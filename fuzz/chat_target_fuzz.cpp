// Any page and any quote, often cut from the page's own text so that it is found: a passage found
// is a real range of the page whose text is the quote, and a margin label is one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "fuzz/require.h"
#include "document/text.h"
#include "editor/tests/random_page.h"
#include "workspace/chat/reader_markers/markers.h"
#include "workspace/chat/target_preview/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::chat;
    editor::random_page::FuzzBytes bytes(data, size);
    editor::random_page::Source const next = std::ref(bytes);
    auto const doc = editor::random_page::page(next);

    std::string quote;
    if (next(2) == 0) {
        target_preview::PageText read;
        read.read_blocks(doc.root(), 0);
        auto const from = next(static_cast<std::uint32_t>(read.text.size() + 1));
        auto const length = next(static_cast<std::uint32_t>(read.text.size() - from + 1));
        quote = read.text.substr(from, length);
    } else {
        while (bytes.left()) {
            quote.push_back(static_cast<char>(next(256)));
        }
    }

    if (auto const range = target_preview::find_once(doc.root(), quote)) {
        require(range->from < range->to && range->to <= doc.content_size());
        auto const text = document::text::text_between(doc.root(), range->from, range->to, "\n\n", "");
        require(text && *text == quote);
    }
    if (auto const line = reader_markers::one_line(quote)) {
        require(!line->empty() && line->find('\n') == std::string::npos && line->find("  ") == std::string::npos);
    }
    return 0;
}
