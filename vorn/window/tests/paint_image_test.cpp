// Painting images: the visible part, its texture and its radii.

#include <gtest/gtest.h>

#include "vorn/scene/image.h"
#include "vorn/window/tests/test_painter.h"

namespace vorn {
namespace {

using testing::device;
using testing::logical;
using testing::TestPainter;

// Every frame gets the same size and four bytes per pixel, all 255. The width is widened to
// `std::size_t` first so the byte count is not computed in 32 bits.
std::shared_ptr<RenderImage const> image_of(std::uint32_t width, std::uint32_t height, std::size_t frames = 1)
{
    std::vector<ImageFrame> list;
    for (std::size_t i = 0; i < frames; ++i) {
        list.push_back(ImageFrame{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)});
    }
    return std::make_shared<RenderImage const>(std::move(list));
}

TEST(PaintImages, DrawsTheVisiblePartWithTheMatchingTextureAndClampsRadii)
{
    TestPainter painter(2.0f);
    auto image = image_of(100, 80);
    // Half scrolled out of view at the top.
    ASSERT_TRUE(painter.paint_image(logical(0, 20, 200, 200), logical(10, 0, 50, 40), Corners<Pixels>::all(px(30)),
                                    image, 0, true));
    ASSERT_EQ(painter.scene().polychrome_sprites().size(), 1u);
    PolychromeSprite const& sprite = painter.scene().polychrome_sprites()[0];
    // The clip starts at y 20, so of the 50×40 box only (10, 20, 50, 20) shows, which doubles to
    // these device pixels.
    EXPECT_EQ(sprite.bounds, device(20, 40, 100, 40));
    // The 80 rows of the image cover 40 logical pixels, two rows each. The 20 hidden pixels
    // therefore skip 40 rows and leave 40, while all 100 columns stay.
    EXPECT_EQ(sprite.tile.bounds, (Bounds<DevicePixels>{{DevicePixels(100), DevicePixels(240)}, {DevicePixels(100), DevicePixels(40)}}));
    EXPECT_EQ(sprite.corner_radii, Corners<ScaledPixels>::all(ScaledPixels(20)));  // half of the visible 20, times 2
    EXPECT_EQ(sprite.grayscale, 1u);

    // Nothing visible, nothing painted; dropping the image frees every frame's tile.
    ASSERT_TRUE(painter.paint_image(logical(0, 100, 10, 10), logical(0, 0, 50, 40), {}, image, 0, false));
    EXPECT_EQ(painter.scene().polychrome_sprites().size(), 1u);
    auto animated = image_of(4, 4, 3);
    // Each frame has a tile of its own, so all three are painted before the drop to give it
    // something to free.
    for (std::size_t frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(painter.paint_image(logical(0, 0, 4, 4), logical(0, 0, 4, 4), {}, animated, frame, false));
    }
    painter.drop_image(*animated);
    painter.drop_image(*image);
    EXPECT_TRUE(painter.atlas.tiles.empty());
}

TEST(PaintImagesDeathTest, AFrameBeyondTheImageStops)
{
    TestPainter painter(1.0f);
    auto image = image_of(4, 4);
    // The image has one frame, so index 1 is just past the end.
    EXPECT_DEATH((void)painter.paint_image(logical(0, 0, 4, 4), logical(0, 0, 4, 4), {}, image, 1, false),
                 "It's the caller's job to pass a valid frame index");
}

}  // namespace
}  // namespace vorn
