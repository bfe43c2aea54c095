#include <cstddef>
#include <cstdint>
#include <span>

#include "collab/wire.h"

// Every binary message of the collaboration socket is read with this.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto read = collab::wire::read(std::span<std::uint8_t const>(data, size));
    if (!read) {
        (void)read.error().text();
    }
    return 0;
}
