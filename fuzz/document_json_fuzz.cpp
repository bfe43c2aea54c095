#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/document.h"
#include "document/text.h"

// Stored page content comes from the service, drafts, recovery files and collaborative rooms. A
// document the reader accepts must survive being written and read again, and its plain views must
// not trip over it.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const read = document::Document::from_page_content(text);
    if (!read) {
        (void)read.error().message();
        return 0;
    }
    for (std::string const& stored : {read->to_json(), read->to_pretty_json()}) {
        auto const again = document::Document::from_page_content(stored);
        if (!again || !(*again == *read)) {
            __builtin_trap();
        }
    }
    std::size_t const end = read->content_size();
    (void)document::text::text_between(*read, 0, end, "\n\n", "\n");
    (void)read->preview_text();
    auto const input = read->input_text(0, end);
    if (!input) {
        __builtin_trap();
    }
    return 0;
}
