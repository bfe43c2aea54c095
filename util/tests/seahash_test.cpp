// SeaHash against the published values.

#include "util/seahash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

std::span<std::uint8_t const> bytes(std::string_view text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

TEST(SeaHash, MatchesThePublishedTestVector)
{
    EXPECT_EQ(util::seahash(bytes("to be or not to be")), 1988685042348123509ULL);
}

// SeaHash as published, a byte and a chunk at a time, to check that the loads of whole chunks
// and blocks give the same value at every length: short tails, whole blocks and both together.
std::uint64_t published(std::span<std::uint8_t const> input)
{
    auto diffuse = [](std::uint64_t x) {
        x *= 0x6eed0e9da4d94a4fULL;
        x ^= (x >> 32) >> (x >> 60);
        return x * 0x6eed0e9da4d94a4fULL;
    };
    std::uint64_t lanes[4] = {0x16f11fe89b0d677cULL, 0xb480a793d8e6c86cULL, 0x6fe2e5aaf078ebc9ULL,
                              0x14f994a4c5259381ULL};
    for (std::size_t at = 0; at < input.size(); at += 8) {
        std::uint64_t chunk = 0;
        for (std::size_t i = std::min(at + 8, input.size()); i > at; --i) {
            chunk = (chunk << 8) | input[i - 1];
        }
        std::uint64_t const mixed = diffuse(lanes[0] ^ chunk);
        lanes[0] = lanes[1];
        lanes[1] = lanes[2];
        lanes[2] = lanes[3];
        lanes[3] = mixed;
    }
    return diffuse(lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3] ^ input.size());
}

TEST(SeaHash, EveryLengthHashesAsPublished)
{
    ASSERT_EQ(published(bytes("to be or not to be")), 1988685042348123509ULL);
    std::vector<std::uint8_t> input;
    for (std::size_t length = 0; length <= 100; ++length) {
        EXPECT_EQ(util::seahash(input), published(input)) << length << " bytes";
        input.push_back(static_cast<std::uint8_t>(length * 151 + 7));
    }
}

}  // namespace
