// The icons and pictures carried already drawn: each the SVG renderer's own drawing, byte for byte.

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ui/icon/assets.h"
#include "ui/icon/carried.h"
#include "vorn/scene/image.h"
#include "vorn/scene/svg_renderer.h"

namespace ui::icon {
namespace {

// The application's assets with nothing carried: every SVG goes through the renderer.
class Uncarried final : public vorn::AssetSource {
public:
    // Only load and list are forwarded. If this class passed on the carried lookups too, the test
    // below would compare the carried bytes with themselves.
    util::Result<std::optional<vorn::AssetData>> load(std::string_view path) override { return assets_.load(path); }
    util::Result<std::vector<util::SharedString>> list(std::string_view prefix) override { return assets_.list(prefix); }

private:
    Assets assets_;
};

vorn::Size<vorn::DevicePixels> square(std::int32_t side) { return {vorn::DevicePixels(side), vorn::DevicePixels(side)}; }

TEST(CarriedIcons, EachIsTheRenderersDrawingAtItsWidth)
{
    // Both renderers read the same files and differ only in whether their source offers carried
    // drawings, so a mismatch below points at the carried bytes.
    vorn::SvgRenderer const carried(std::make_shared<Assets>());
    vorn::SvgRenderer const drawn(std::make_shared<Uncarried>());
    std::set<std::string_view> pictures;
    // An empty table would leave the loop with nothing to compare.
    ASSERT_FALSE(carried_rasters().empty());
    for (CarriedRaster const& raster : carried_rasters()) {
        SCOPED_TRACE(fmt::format("{} at {}", raster.path, raster.asked));
        // A width of 0 marks a picture, compared as a whole frame; any other value is the width of
        // an alpha mask.
        if (raster.asked == 0) {
            pictures.insert(raster.path);
            // The temporary Assets is gone after this statement, and the span taken from the
            // result owns nothing, so its bytes have to outlive the object that loaded them.
            auto loaded = Assets().load(raster.path);
            ASSERT_TRUE(loaded && *loaded);
            auto const bytes = std::get<std::span<std::uint8_t const>>(**loaded);
            auto const expected = drawn.render_single_frame(bytes, 1.0f);
            auto const got = carried.carried_picture(raster.path);
            ASSERT_TRUE(expected && got);
            // Equal bytes under another scale factor would show at another size, so the factor is
            // compared as well.
            EXPECT_EQ(got->scale_factor(), (*expected)->scale_factor());
            EXPECT_EQ(got->size(0), (*expected)->size(0));
            EXPECT_TRUE(std::ranges::equal(got->as_bytes(0), (*expected)->as_bytes(0)));
            continue;
        }
        // Asked as the window asks: the width, and a height the mask does not follow.
        auto const expected = drawn.render_alpha_mask(raster.path, square(raster.asked), std::nullopt);
        auto const got = carried.render_alpha_mask(raster.path, square(raster.asked), std::nullopt);
        // Each result has two layers, an error and an absent mask, and both are ruled out before
        // the double dereference below.
        ASSERT_TRUE(expected && *expected && got && *got);
        // The alpha bytes alone don't tell the shape: 2 by 8 and 4 by 4 both hold 16 of them.
        EXPECT_EQ((*got)->size, (*expected)->size);
        EXPECT_EQ((*got)->alpha, (*expected)->alpha);
    }
    // Pins the exact set of carried pictures, so adding or dropping one fails here until this list
    // is changed too.
    EXPECT_EQ(pictures, (std::set<std::string_view>{"images/cover-card.svg", "images/google.svg"}));
}

TEST(CarriedIcons, OtherWidthsAndPicturesAreStillDrawn)
{
    Assets const assets;
    // The hit at 28 shows that the path is carried, so the misses below come from the width alone.
    EXPECT_TRUE(assets.carried_mask("icons/close.svg", 28));
    vorn::SvgRenderer const renderer(std::make_shared<Assets>());
    // 27 and 29 lie on either side of the carried 28, which catches a lookup that settles for the
    // nearest width.
    for (std::int32_t width : {27, 29, 300}) {
        ASSERT_FALSE(assets.carried_mask("icons/close.svg", width)) << width;
        auto const mask = renderer.render_alpha_mask("icons/close.svg", square(width), std::nullopt);
        ASSERT_TRUE(mask && *mask) << width;
        EXPECT_EQ((*mask)->size.width.value, width);
        // A blank mask of the right size would pass the width check; one fully opaque pixel shows
        // that something was drawn.
        EXPECT_TRUE(std::ranges::any_of((*mask)->alpha, [](std::uint8_t a) { return a == 255; })) << width;
    }
    EXPECT_FALSE(assets.carried_mask("icons/close.svg", 0));
    EXPECT_FALSE(assets.carried_mask("icons/no-such.svg", 28));
    EXPECT_FALSE(assets.carried_picture("icons/close.svg")) << "carried as a mask, never as a picture";
    EXPECT_EQ(renderer.carried_picture("images/persona-critic.svg"), nullptr);
    auto const missing = renderer.render_alpha_mask("icons/no-such.svg", square(28), std::nullopt);
    // A missing file is no error: the result succeeds and holds no mask.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
}

}  // namespace
}  // namespace ui::icon
