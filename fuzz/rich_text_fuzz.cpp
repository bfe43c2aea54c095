// Any bytes as an RTF document: the reader ends in a text or none, never a crash, and the text it
// gives is valid UTF-8 whatever the code pages and \u values claimed.
#include <cstdint>
#include <cstdlib>

#include "computer/readers.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const text = computer::rich_text({reinterpret_cast<char const*>(data), size});
    if (text && !util::utf8::is_valid(*text)) {
        std::abort();
    }
    return 0;
}
