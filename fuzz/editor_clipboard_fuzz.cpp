#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/paste_check.h"

// The editor's clipboard entry as another program may leave it: the text, a NUL, then the slice
// metadata said to belong to it.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string_view const input(reinterpret_cast<char const*>(data) + 1, size - 1);
    std::size_t const split = input.find('\0');
    editor::paste::Clipboard clipboard;
    clipboard.text = std::string(input.substr(0, split));
    if (split != std::string_view::npos) {
        if (auto slice = document::Slice::from_json(input.substr(split + 1))) {
            clipboard.slice = std::move(*slice);
        }
    }
    fuzz::check_paste(data[0], clipboard);
    return 0;
}
