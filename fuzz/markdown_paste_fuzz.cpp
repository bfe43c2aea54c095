#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/markdown/reader.h"
#include "fuzz/paste_check.h"

// Pasted text read as Markdown: detection, the reader and the paste built from them.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string const text(reinterpret_cast<char const*>(data) + 1, size - 1);
    (void)editor::markdown::looks_like(text);
    (void)editor::markdown::read(text);
    (void)editor::markdown::find_addresses(text);
    fuzz::check_paste(data[0], editor::paste::Clipboard{std::nullopt, text});
    return 0;
}
