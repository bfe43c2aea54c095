#include "util/seahash.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

std::span<std::uint8_t const> bytes(std::string_view text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

TEST(SeaHash, MatchesThePublishedTestVector)
{
    EXPECT_EQ(util::seahash(bytes("to be or not to be")), 1988685042348123509ULL);
}

}  // namespace
