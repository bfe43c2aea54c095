// Any bytes as a notes host's answer: reading ends in an answer or a reason, never a crash, and an
// answer read describes itself.
#include <cstdint>

#include "computer/notes.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (auto answer = computer::notes::read_answer({reinterpret_cast<char const*>(data), size})) {
        (void)computer::notes::dump(*answer);
    }
    return 0;
}
