// HTML reaches the model as stored page content and as canvas card bodies. Whatever it holds, the
// blocks it makes form a document that can be saved and opened again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/card_body.h"
#include "document/document.h"
#include "document/html.h"
#include "document/utf16.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    std::vector<document::Node> blocks = document::html::read(text);
    if (blocks.empty()) {
        blocks.push_back(document::Node::empty_paragraph());
    }
    auto const root = document::Node::element(document::NodeKind::doc(), std::move(blocks));
    if (!root) {
        __builtin_trap();
    }
    document::Document const page(*root);
    auto const again = document::Document::from_page_content(page.to_json());
    if (!again || !(*again == page)) {
        __builtin_trap();
    }
    (void)document::card_body::read(text);
    if (util::utf8::is_valid(text) &&
        document::card_body::read(document::card_body::write(text)) != text) {
        __builtin_trap();
    }
    return 0;
}
