#include <cstddef>
#include <cstdint>
#include <string_view>

#include "links/links.h"
#include "util/utf8.h"

// Link detection reads whatever the writer types or pastes. The spans must cover the text in
// order, each starting on a character boundary, with UTF-16 offsets that agree with their bytes.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);

    // The character boundaries and the UTF-16 offset at each, as the decoder sees them.
    std::vector<std::size_t> units_at(size + 1, SIZE_MAX);
    std::size_t units = 0;
    for (std::size_t at = 0; at < size;) {
        units_at[at] = units;
        auto const [character, length] = util::utf8::decode_lossy(text, at);
        units += util::utf8::utf16_units(character);
        at += length;
    }
    units_at[size] = units;

    std::size_t byte = 0;
    for (links::Span const& span : links::tokenize(text)) {
        std::size_t const start = static_cast<std::size_t>(span.text.data() - text.data());
        if (start != byte || span.text.empty() || start + span.text.size() > size) {
            __builtin_trap();
        }
        byte = start + span.text.size();
        if (units_at[start] != span.start || units_at[byte] != span.end) {
            __builtin_trap();
        }
        (void)span.href();
    }
    if (byte != size) {
        __builtin_trap();
    }
    return 0;
}
