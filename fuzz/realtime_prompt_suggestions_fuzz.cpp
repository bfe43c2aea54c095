// The answer of a prompt-suggestions operation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/prompt_suggestions/decode.h"

// Decodes the whole input as one text and drops the result, so only a crash or hang fails.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)realtime::prompt_suggestions::decode(std::string_view(reinterpret_cast<char const*>(data), size));
    return 0;
}
