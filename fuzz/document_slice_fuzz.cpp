#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/document.h"
#include "document/step.h"

// The clipboard's slice metadata can come from any application. A slice the reader accepts must be
// written back to the same slice, and pasting it over an empty page either fits or is refused.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const read = document::Slice::from_json(text);
    if (!read) {
        (void)read.error().message();
        return 0;
    }
    auto const again = document::Slice::from_json(read->to_json());
    if (!again || !(*again == *read)) {
        __builtin_trap();
    }
    document::Document const page = document::Document::empty();
    for (document::Position at : {0, 1, 2}) {
        auto const pasted = page.apply(document::Step::replace(at, at, *read));
        if (pasted && pasted->content_size() != page.content_size() + read->size()) {
            __builtin_trap();
        }
    }
    return 0;
}
