// Any bytes as a screenplay: reading ends in paragraphs or a refusal, never a crash, however deep
// the file nests or however its entities multiply.
#include <cstdint>

#include "computer/final_draft.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)computer::final_draft::parsed({reinterpret_cast<char const*>(data), size});
    return 0;
}
