// SeaHash with its standard seeds.

#include "util/seahash.h"

#include <bit>
#include <cstring>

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

// Eight bytes as a little-endian number.
std::uint64_t load(std::uint8_t const* at)
{
    std::uint64_t x;
    std::memcpy(&x, at, sizeof x);
    if constexpr (std::endian::native == std::endian::big) {
        x = std::byteswap(x);
    }
    return x;
}

// The last chunk, shorter than eight bytes, zero-extended.
std::uint64_t read_tail(std::span<std::uint8_t const> chunk)
{
    std::uint64_t x = 0;
    for (auto it = chunk.rbegin(); it != chunk.rend(); ++it) {
        x = (x << 8) | *it;
    }
    return x;
}

}  // namespace

// The frame damage hashes every primitive of every frame with it, which made the hash the
// costliest function of a sanitized frame when it read a byte at a time: whole chunks are loaded
// at once, and whole blocks of four chunks go to the four lanes in place.
std::uint64_t seahash(std::span<std::uint8_t const> bytes)
{
    std::uint64_t lanes[4] = {0x16f11fe89b0d677cULL, 0xb480a793d8e6c86cULL, 0x6fe2e5aaf078ebc9ULL,
                              0x14f994a4c5259381ULL};
    std::uint8_t const* const data = bytes.data();
    std::size_t const size = bytes.size();
    std::size_t at = 0;
    // Each chunk goes to the first lane and the lanes turn by one, so after four chunks every lane
    // has taken one and stands where it started.
    for (; at + 32 <= size; at += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            lanes[lane] = diffuse(lanes[lane] ^ load(data + at + 8 * lane));
        }
    }
    for (; at < size; at += 8) {
        std::uint64_t const chunk = size - at >= 8 ? load(data + at) : read_tail(bytes.subspan(at));
        std::uint64_t const mixed = diffuse(lanes[0] ^ chunk);
        lanes[0] = lanes[1];
        lanes[1] = lanes[2];
        lanes[2] = lanes[3];
        lanes[3] = mixed;
    }
    return diffuse(lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3] ^ std::uint64_t(size));
}

}  // namespace util
