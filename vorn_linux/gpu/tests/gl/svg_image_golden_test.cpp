// SVGs and decoded pictures drawn by the GL renderer.

#include "util/try.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/image.h"
#include "vorn/scene/svg_renderer.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace vorn_linux::testing {

using vorn::AtlasContent;
using vorn::AtlasKey;
using vorn::AtlasTile;
using vorn::Corners;
using vorn::DevicePixels;
using vorn::EmptyAssetSource;
using vorn::ImageAtlasKey;
using vorn::ImageFrame;
using vorn::MonochromeSprite;
using vorn::PolychromeSprite;
using vorn::RenderImage;
using vorn::ScaledPixels;
using vorn::Scene;
using vorn::SvgAtlasKey;
using vorn::SvgRenderer;
using vorn::rgb;

namespace {

// Draws one vector icon and two pictures through the GL renderer in a single frame and checks the
// pixels. Each source first becomes a tile in the renderer's sprite atlas: the icon as an alpha
// mask, the SVG picture and a raw bitmap as colour pixels. Sprites referring to those tiles go
// into one scene, which is compared with a golden image and then probed at three points.
constexpr char const* icon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M8 1 L15 15 L1 15 Z" fill="black"/><circle cx="8" cy="10" r="2" fill="white"/></svg>)";

constexpr char const* picture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16">
<rect width="24" height="16" fill="#2050c0"/><circle cx="12" cy="8" r="6" fill="#ffd000"/></svg>)";

TEST_F(GlTest, SvgIconAndSvgAndDecodedPictures)
{
    SvgRenderer svg(std::make_shared<EmptyAssetSource>());
    auto& atlas = *renderer_->sprite_atlas();
    std::string_view icon_text(icon);
    // The view's length leaves out the literal's terminating zero, so the parser gets the SVG text
    // alone.
    std::span<std::uint8_t const> icon_bytes(reinterpret_cast<std::uint8_t const*>(icon_text.data()), icon_text.size());
    auto mask_tile = atlas.get_or_insert_with(
        AtlasKey{SvgAtlasKey{util::SharedString(std::string_view("icon")), {DevicePixels(48), DevicePixels(48)}}},
        [&]() -> util::Result<std::optional<AtlasContent>> {
            auto mask = svg.render_alpha_mask("icon", {DevicePixels(48), DevicePixels(48)}, icon_bytes);
            ORLITH_TRY(mask);
            return AtlasContent{(*mask)->size, std::move((*mask)->alpha)};
        });
    // Two layers can fail here: the result may hold an error, or succeed with an empty optional.
    // Both must be ruled out before the tile is dereferenced twice below.
    ASSERT_TRUE(mask_tile && *mask_tile) << (mask_tile ? "" : mask_tile.error().chain_text());

    std::string_view picture_text(picture);
    auto svg_image = vorn::platform::Image::from_bytes(vorn::platform::ImageFormat::Svg, {picture_text.begin(), picture_text.end()})->to_image_data(svg);
    ASSERT_TRUE(svg_image);
    // A decoded bitmap (blue-green-red-alpha): a 2×2 checker of red and green, scaled up by the sprite.
    ImageFrame checker{2, 2, {0, 0, 255, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}};
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(checker));
    RenderImage bitmap(std::move(frames));

    auto place = [&](RenderImage const& image) {
        // The key pairs the image's id with frame 0, so the two pictures get separate tiles.
        return **atlas.get_or_insert_with(AtlasKey{ImageAtlasKey{image.id(), 0}}, [&]() {
            auto bytes = image.as_bytes(0);
            return util::Result<std::optional<AtlasContent>>(
                AtlasContent{image.size(0), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        });
    };
    AtlasTile svg_tile = place(**svg_image);
    AtlasTile bitmap_tile = place(bitmap);

    Scene scene;
    MonochromeSprite glyph;
    // The same 48 pixels as the mask, so it is drawn unscaled; one icon unit covers 3 pixels.
    glyph.bounds = rect(8, 8, 48, 48);
    glyph.content_mask = everywhere();
    glyph.color = rgb(0x40c0ff);
    glyph.tile = **mask_tile;
    scene.push_primitive(glyph);
    PolychromeSprite drawn;
    drawn.bounds = rect(64, 8, 48, 32);
    drawn.content_mask = everywhere();
    drawn.tile = svg_tile;
    scene.push_primitive(drawn);
    // Copying keeps the content mask; bounds, tile and corners are then replaced.
    PolychromeSprite pixels = drawn;
    pixels.bounds = rect(120, 8, 32, 32);
    pixels.tile = bitmap_tile;
    pixels.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(6));
    scene.push_primitive(pixels);
    auto image = render(scene, 160, 64);
    expect_golden("svg_and_images", image);

    // Pixel (32, 48) is (24, 40) within the sprite, about (8, 13.3) in icon units: between the
    // circle's lower edge at 12 and the triangle's base at 15. Index 2 is blue, which is 0xff in
    // the tint.
    EXPECT_GT(image.at(32, 48)[2], 200);  // inside the triangle: tinted
    EXPECT_EQ(image.at(9, 9)[2], 0);      // outside it: untouched
    // The disc's centre (12, 8) doubles to (24, 16), and the sprite's origin (64, 8) moves it to
    // (88, 24).
    EXPECT_GT(image.at(88, 24)[0], 200);  // the yellow disc of the SVG picture
}

}  // namespace
}  // namespace vorn_linux::testing
