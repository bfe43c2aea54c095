// The SVG renderer's frames, masks and limits.

#include "vorn/scene/svg_renderer.h"

#include <fstream>

#include <gtest/gtest.h>

#include "vorn/scene/asset_source.h"
#include "vorn/scene/image.h"
#include "vorn/scene/tests/image_fixtures.h"

namespace vorn {
namespace {

// Checks the SVG renderer by drawing small documents built in memory and comparing sizes, pixels
// and error texts. Most cases wrap shapes with box, turn the text into bytes with svg, and then
// either go through SvgRenderer or call SvgTree::parse and rasterize_tree directly. Icons looked
// up by path come from MapAssets, whose map a test fills before rendering. The expected numbers
// depend on the renderer drawing at twice the requested scale.
std::vector<std::uint8_t> svg(std::string const& text) { return {text.begin(), text.end()}; }

// The xlink namespace is declared here so that a body may use xlink:href, as the external file
// test does.
std::string box(float w, float h, std::string const& body)
{
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{}" height="{}">{}</svg>)",
                       w, h, body);
}

class MapAssets final : public AssetSource {
public:
    // The transparent comparator lets find take the string_view without building a string.
    std::map<std::string, std::string, std::less<>> files;
    util::Result<std::optional<AssetData>> load(std::string_view path) override
    {
        auto it = files.find(path);
        if (it == files.end()) {
            // An unknown path is a success holding nothing, not an error; the missing icon check
            // below relies on the difference.
            return std::nullopt;
        }
        return AssetData(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override { return std::vector<util::SharedString>{}; }
};

// Rows are tightly packed at four bytes a pixel: in a 200-wide frame, (20, 20) starts at byte (20
// * 200 + 20) * 4 = 16080. The caller keeps x and y inside the frame.
std::array<int, 4> pixel(RenderImage const& image, std::uint32_t x, std::uint32_t y)
{
    auto const& f = image.frame(0);
    std::size_t i = (std::size_t(y) * f.width + x) * 4;
    return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2], f.pixels[i + 3]};
}

TEST(SvgRenderer, SingleFrameAtTwiceTheScaleWithStraightBgra)
{
    SvgRenderer renderer(std::make_shared<EmptyAssetSource>());
    auto image = renderer.render_single_frame(
        svg(box(100, 50, R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/>)"
                         R"(<rect x="50" y="0" width="25" height="50" fill="#0000ff" fill-opacity="0.5019608"/>)")),
        1.0f);
    ASSERT_TRUE(image) << image.error().chain_text();
    auto const& frame = (*image)->frame(0);
    EXPECT_EQ(frame.width, 200u);
    EXPECT_EQ(frame.height, 100u);
    EXPECT_EQ((*image)->scale_factor(), 2.0f);
    EXPECT_EQ(pixel(**image, 20, 20), (std::array<int, 4>{0, 0, 255, 255}));   // opaque red: bytes swapped
    EXPECT_EQ(pixel(**image, 190, 20), (std::array<int, 4>{0, 0, 0, 0}));      // transparent stays zero
    // Premultiplied (0, 0, 128, 128) comes back as full blue, just under 255 by truncation.
    EXPECT_EQ(pixel(**image, 120, 20), (std::array<int, 4>{254, 0, 0, 128}));

    auto via_image = platform::Image::from_bytes(platform::ImageFormat::Svg, svg(box(10, 10, "")))->to_image_data(renderer);
    ASSERT_TRUE(via_image);
    EXPECT_EQ((*via_image)->scale_factor(), 2.0f);
}

TEST(SvgRenderer, AlphaMasksFollowTheAspectRatio)
{
    auto assets = std::make_shared<MapAssets>();
    assets->files["icons/dot.svg"] = box(10, 10, R"(<circle cx="5" cy="5" r="5" fill="black"/>)");
    SvgRenderer renderer(assets);
    // The square icon keeps the requested width, and its height follows from its shape, so 24×12
    // gives 24×24.
    auto mask = renderer.render_alpha_mask("icons/dot.svg", {DevicePixels(24), DevicePixels(12)}, std::nullopt);
    ASSERT_TRUE(mask && *mask);
    EXPECT_EQ((*mask)->size, (Size<DevicePixels>{DevicePixels(24), DevicePixels(24)}));
    ASSERT_EQ((*mask)->alpha.size(), 24u * 24u);
    EXPECT_EQ((*mask)->alpha[12 * 24 + 12], 255);
    EXPECT_EQ((*mask)->alpha[0], 0);

    auto missing = renderer.render_alpha_mask("icons/none.svg", {DevicePixels(8), DevicePixels(8)}, std::nullopt);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    auto zero = renderer.render_alpha_mask("icons/dot.svg", {DevicePixels(0), DevicePixels(16)}, std::nullopt);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().message(), "can't render at a zero size");

    // The bytes are given directly, and "x" is not in the map: a lookup would yield an empty
    // success, so an error shows that the bytes were parsed.
    auto bad = renderer.render_alpha_mask("x", {DevicePixels(8), DevicePixels(8)},
                                          std::span<std::uint8_t const>(svg("<svg")));
    EXPECT_FALSE(bad);
}

TEST(SvgRenderer, SizesAreLimited)
{
    SvgRenderer renderer(std::make_shared<EmptyAssetSource>());
    auto wide = SvgTree::parse(svg(box(20000, 10000, "")));
    ASSERT_TRUE(wide);
    // The longer side is held to 8192 and the other shrinks with it: 10000 * 8192 / 20000 = 4096.
    auto pixmap = rasterize_tree(*wide, RasterSize::scale(1.0f));
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(pixmap->width, 8192u);
    EXPECT_EQ(pixmap->height, 4096u);
    auto tall = rasterize_tree(*SvgTree::parse(svg(box(10000, 20000, ""))), RasterSize::scale(1.0f));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->width, 4096u);
    EXPECT_EQ(tall->height, 8192u);

    // 0.4 wide at scale 0.5, doubled, is still 0.4 of a pixel.
    auto thin = renderer.render_single_frame(svg(box(0.4f, 10, "")), 0.5f);
    ASSERT_FALSE(thin);
    EXPECT_EQ(thin.error().message(), "SVG has an invalid size");

    // An exact size ignores the aspect ratio.
    auto exact = rasterize_tree(*SvgTree::parse(svg(box(10, 10, ""))), RasterSize::exact(30, 7));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->width, 30u);
    EXPECT_EQ(exact->height, 7u);
}

TEST(SvgRenderer, ExternalFilesAreNeverLoaded)
{
    std::string path = ::testing::TempDir() + "/vorn_svg_external.png";
    // Opaque white makes every byte 255, so a single loaded pixel would show up in the zero check.
    auto png = fixtures::png(2, 2, std::vector<std::uint8_t>(16, 255));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before rendering starts.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(png.data()), long(png.size()));
    SvgRenderer renderer(std::make_shared<EmptyAssetSource>());
    for (std::string href : {path, "file://" + path}) {
        auto image = renderer.render_single_frame(
            svg(box(10, 10, fmt::format(R"(<image href="{0}" xlink:href="{0}" width="10" height="10"/>)", href))), 1.0f);
        // A refused reference must not fail the whole document; the picture is just left out.
        ASSERT_TRUE(image) << image.error().chain_text();
        for (std::uint8_t byte : (*image)->frame(0).pixels) {
            ASSERT_EQ(byte, 0) << href;
        }
    }
}

}  // namespace
}  // namespace vorn
