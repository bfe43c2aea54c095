// The frames of rewrite and of continuation at the caret.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/text_generation/event.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)realtime::text_generation::decode(std::string_view(reinterpret_cast<char const*>(data), size));
    return 0;
}
