/*
 * Checks base64 in both directions on five bytes, which need padding, and the malformed texts that
 * decoding must refuse.
 */
#include <gtest/gtest.h>

#include "collab/base64.h"

namespace collab {
namespace {

TEST(Base64, EncodesAndDecodesStrictly)
{
    std::vector<std::uint8_t> const bytes{'f', 'o', 'o', 'b', 'a'};
    EXPECT_EQ(base64_encode(bytes), "Zm9vYmE=");
    EXPECT_EQ(base64_decode("Zm9vYmE=").value(), bytes);
    EXPECT_EQ(base64_decode("").value(), std::vector<std::uint8_t>{});
    // Zm9vYmF= fails on its spare bits: F is 000101 where E is 000100, and the last two must be
    // zero.
    for (char const* bad : {"Zm9vYmE", "Zm9vYmF=", "Zm9v YmE=", "Zm9vY===", "Zm=vYmE=", "Zg=\n"}) {
        EXPECT_FALSE(base64_decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace collab
