#include "util/seahash.h"

#include <algorithm>

namespace util {
namespace {

std::uint64_t diffuse(std::uint64_t x)
{
    constexpr std::uint64_t prime = 0x6eed0e9da4d94a4fULL;
    x *= prime;
    std::uint64_t const a = x >> 32;
    std::uint64_t const b = x >> 60;
    x ^= a >> b;
    x *= prime;
    return x;
}

// Up to eight bytes as a little-endian number; a short last chunk is zero-extended.
std::uint64_t read_chunk(std::span<std::uint8_t const> chunk)
{
    std::uint64_t x = 0;
    for (auto it = chunk.rbegin(); it != chunk.rend(); ++it) {
        x = (x << 8) | *it;
    }
    return x;
}

}  // namespace

std::uint64_t seahash(std::span<std::uint8_t const> bytes)
{
    std::uint64_t lanes[4] = {0x16f11fe89b0d677cULL, 0xb480a793d8e6c86cULL, 0x6fe2e5aaf078ebc9ULL,
                              0x14f994a4c5259381ULL};
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        auto const chunk = bytes.subspan(at, std::min<std::size_t>(8, bytes.size() - at));
        std::uint64_t const mixed = diffuse(lanes[0] ^ read_chunk(chunk));
        lanes[0] = lanes[1];
        lanes[1] = lanes[2];
        lanes[2] = lanes[3];
        lanes[3] = mixed;
    }
    return diffuse(lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3] ^ std::uint64_t(bytes.size()));
}

}  // namespace util
