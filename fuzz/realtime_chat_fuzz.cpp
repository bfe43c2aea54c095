// Every frame of a chat turn is read by one reader; none may crash, hang or hand out an event the
// strict rules refuse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/chat/event.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)realtime::chat::decode(std::string_view(reinterpret_cast<char const*>(data), size));
    return 0;
}
