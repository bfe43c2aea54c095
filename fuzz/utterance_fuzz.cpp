#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/utterance.h"

// The speech-turn reply comes from the service: any bytes must give an utterance or a reason.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const read = audio::read_utterance(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!read && read.error().empty()) {
        __builtin_trap();
    }
    return 0;
}
