// An image element drawn by the GL renderer, against its golden picture.

#include "vorn/application/test_app_context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/img.h"
#include "vorn/scene/image.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace vorn::testing {
namespace {

using vorn_linux::testing::GlTest;

// A picture twice as wide as high: a blue left half and an orange right half with a white dot in
// each, so that any stretch or shift shows.
std::shared_ptr<RenderImage const> two_halves()
{
    constexpr std::uint32_t width = 16, height = 8;
    ImageFrame frame{width, height, std::vector<std::uint8_t>(width * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &frame.pixels[(y * width + x) * 4];
            bool const dot = (y == 3 || y == 4) && (x == 3 || x == 4 || x == 11 || x == 12);
            bool const left = x < width / 2;
            // blue, green, red, alpha
            p[0] = dot ? 255 : left ? 200 : 40;
            p[1] = dot ? 255 : left ? 90 : 140;
            p[2] = dot ? 255 : left ? 30 : 240;
            p[3] = 255;
        }
    }
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(frame));
    return std::make_shared<RenderImage const>(std::move(frames));
}

class ImgGolden : public GlTest {
protected:
    ImgGolden() { golden_dir_ = "elements/tests/gl/golden"; }
};

TEST_F(ImgGolden, ContainCentresThePictureWithBands)
{
    constexpr int width = 128, height = 64;
    TestAppContext cx;
    Arena arena;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 2.0f, {px(width / 2.0f), px(height / 2.0f)}};
    window.set_sprite_atlas(renderer_->sprite_atlas());
    auto picture = two_halves();
    Hsla const paper = Hsla::from(Rgba::from_hex(0xf4f1eaff));
    Div root = div().size_full().bg(paper).flex().gap(px(4)).p(px(4)).child(
        img(picture).w(px(24)).h(px(24)).bg(Hsla::from(Rgba::from_hex(0xd0d0d0ff))).rounded(px(4))).child(
        img(picture).w(px(24)).h(px(24)).object_fit(ObjectFit::Cover).grayscale());
    cx.update([&](App& app) {
        ElementArenaScope scope(arena);
        AnyElement element = into_any_element(std::move(root));
        element.prepaint_as_root({}, {AvailableSpace::definite(px(width / 2.0f)), AvailableSpace::definite(px(height / 2.0f))},
                                 window, app);
        element.paint(window, app);
        window.layout_engine().clear();
        scope.exit(arena).clear(arena);
    });
    auto image = render(window.scene(), width, height);
    expect_golden("img_contain", image);
    // Contain: the 2:1 picture fills the width of the 48-pixel box and sits in its middle band.
    EXPECT_EQ(image.at(20, 12)[0], 0xd0) << "the band above is the element's background";
    EXPECT_GT(image.at(14, 32)[2], 150) << "the blue half";
    EXPECT_GT(image.at(42, 32)[0], 200) << "the orange half";
}

}  // namespace
}  // namespace vorn::testing
