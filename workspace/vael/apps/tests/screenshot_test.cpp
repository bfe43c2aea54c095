/*
 * Feeds jpeg_of's own output back through screenshot_data_url, so the tests need no image files. A
 * computed pattern gives the pixels, jpeg_of and base64 turn them into what a driver would send,
 * and the URL that returns is unpacked to its JPEG bytes. Sampling and quality are then read
 * straight from the markers in those bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "util/base64.h"
#include "vorn/assets/image_bytes.h"
#include "workspace/vael/apps/screenshot.h"

// The driver's screenshots as the JPEG data URLs the service takes.
namespace workspace::vael::apps {
namespace {

constexpr std::string_view jpeg_url_prefix = "data:image/jpeg;base64,";

// Repeatable, and neighbouring bytes differ widely, so that the picture compresses poorly and a
// lower quality shows in the size.
std::vector<std::uint8_t> screenshot_pattern(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint8_t>((i * 37) ^ (i / 7));
    }
    return rgb;
}

// The prefix is checked with EXPECT because ASSERT can't be used in a function that returns a
// value. Text that isn't base64 makes value() throw, which fails the test.
std::vector<std::uint8_t> jpeg_in(std::string const& url)
{
    EXPECT_TRUE(url.starts_with(jpeg_url_prefix)) << url.substr(0, 40);
    return util::base64::decode(std::string_view(url).substr(jpeg_url_prefix.size())).value();
}

// The sampling factors of each component in the frame header.
std::vector<std::uint8_t> jpeg_sampling(std::vector<std::uint8_t> const& jpeg)
{
    // Starts past the two-byte start marker and looks for FF C0, the baseline frame header; a
    // progressive file has another marker and gives an empty list. The component count lies 9
    // bytes in, then three bytes per component, the second holding its factors: 0x11 is 1 across
    // and 1 down.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            std::vector<std::uint8_t> factors;
            std::size_t const count = jpeg[i + 9];
            for (std::size_t c = 0; c < count; ++c) {
                factors.push_back(jpeg[i + 10 + c * 3 + 1]);
            }
            return factors;
        }
    }
    return {};
}

TEST(ComputerUseScreenshots, BecomeBaselineJpegWhateverTheDriverCalledThem)
{
    auto const rgb = screenshot_pattern(40, 30);
    auto const given = jpeg_of(rgb, 40, 30, 95);
    auto const url = screenshot_data_url({util::base64::encode(given), "image/png"});
    ASSERT_TRUE(url);
    auto const jpeg = jpeg_in(*url);
    EXPECT_EQ(jpeg_sampling(jpeg), (std::vector<std::uint8_t>{0x11, 0x11, 0x11}));
    auto const decoded = vorn::decode_raster_bytes(jpeg, "test");
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)->frame(0).width, 40u);
    EXPECT_EQ((*decoded)->frame(0).height, 30u);
}

TEST(ComputerUseScreenshots, StepDownInQualityToFitAndGiveUpPastForty)
{
    auto const rgb = screenshot_pattern(64, 64);
    auto const image = ::computer::apps::Image{util::base64::encode(jpeg_of(rgb, 64, 64, 90)), "image/jpeg"};
    auto const at80 = screenshot_data_url(image).value();
    // One character less than the quality 80 URL needs, so the first try must fail and the second
    // is taken.
    auto const stepped = screenshot_data_url(image, at80.size() - 1);
    ASSERT_TRUE(stepped);
    EXPECT_LT(stepped->size(), at80.size());
    // Quality 60: the first luminance entry of the standard's table, 16, scaled by 200 - 2 x 60.
    auto const jpeg = jpeg_in(*stepped);
    auto const table = std::ranges::search(jpeg, std::vector<std::uint8_t>{0xFF, 0xDB});
    ASSERT_FALSE(table.empty());
    // The first entry lies 5 bytes past the marker, after a two-byte length and the table's own
    // byte. The sum gives 13; quality 80 would give 6 and quality 40 would give 20, so the value
    // tells which try was used.
    EXPECT_EQ(jpeg[static_cast<std::size_t>(table.begin() - jpeg.begin()) + 5], (16 * 80 + 50) / 100);
    // After the prefix, 100 characters leave room for 57 bytes at most, less than a single
    // quantization table takes.
    EXPECT_FALSE(screenshot_data_url(image, 100));
    for (auto const* garbage : {"not base64!", "", "aGVsbG8gd29ybGQ="}) {
        EXPECT_FALSE(screenshot_data_url({garbage, "image/png"})) << garbage;
    }
}

}  // namespace
}  // namespace workspace::vael::apps
