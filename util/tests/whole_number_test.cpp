// Reading whole numbers.

#include "util/whole_number.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(WholeNumber, OnlyTheWholeTextInRangeReads)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> read;
    };
    Case const cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"12px", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(whole_number<std::int32_t>(c.text), c.read) << '"' << c.text << '"';
    }
    EXPECT_EQ(whole_number<std::uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(whole_number<std::uint32_t>("1F600", 16), 0x1F600u);
    EXPECT_EQ(whole_number<std::uint32_t>("1G", 16), std::nullopt);
}

}  // namespace
}  // namespace util
