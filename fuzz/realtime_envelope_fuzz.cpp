// Every text frame of the realtime socket is read as an envelope first, then, by its type, as the
// service's error record or a companion run frame. None of them may crash, hang or accept a frame
// the strict reader refuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/link/envelope.h"
#include "realtime/vael/incoming.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto envelope = realtime::link::read_envelope(text);
    if (!envelope) {
        return 0;
    }
    if (envelope->type == "error") {
        (void)realtime::link::read_service_error(text);
    } else if (envelope->type.starts_with("vael2_")) {
        (void)realtime::vael::read_incoming(text);
    }
    return 0;
}
