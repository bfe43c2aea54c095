// The Caret label normalising over any bytes: only lower-case ASCII letters and single
// underscores between them, every letter of the label kept in order, and normalising twice
// changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "companion/guidance/demonstration/recipes/continuation.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using workspace::vael::guidance::demonstration::recipes::caret::normalised;
    std::string_view const label(reinterpret_cast<char const*>(data), size);
    std::string const named = normalised(label);
    require(named.empty() || (named.front() != '_' && named.back() != '_'));
    require(named.find("__") == std::string::npos);
    std::string letters;
    for (char const c : label) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            letters.push_back(static_cast<char>(c | 0x20));
        }
    }
    std::string kept;
    for (char const c : named) {
        require((c >= 'a' && c <= 'z') || c == '_');
        if (c != '_') {
            kept.push_back(c);
        }
    }
    require(kept == letters);
    require(normalised(named) == named);
    return 0;
}
