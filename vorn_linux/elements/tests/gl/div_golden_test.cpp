// A div drawn by the GL renderer, against its golden picture.

#include "vorn/application/test_app_context.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace vorn::testing {
namespace {

using vorn_linux::testing::GlTest;
using vorn_linux::testing::Rendered;

// Compares two styled boxes, one with a solid border and a drop shadow, the other with a dashed
// border and an inset shadow, with a stored picture. The helper lays the tree out in a window
// built for the test, paints it into that window's scene and gives the scene to the fixture's
// renderer.
class DivGolden : public GlTest {
protected:
    DivGolden() { golden_dir_ = "elements/tests/gl/golden"; }

    // Lays out and paints `root` into a window's scene at scale factor 2, as a frame would.
    Rendered paint(Div root, int width, int height)
    {
        TestAppContext cx;
        Arena arena;
        // Sizes arrive in device pixels and are halved for layout: 232 by 128 becomes 116 by 64
        // logical pixels.
        Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 2.0f,
                      {px(float(width) / 2.0f), px(float(height) / 2.0f)}};
        cx.update([&](App& app) {
            ElementArenaScope scope(arena);
            AnyElement element = into_any_element(std::move(root));
            element.prepaint_as_root({}, {AvailableSpace::definite(px(float(width) / 2.0f)), AvailableSpace::definite(px(float(height) / 2.0f))},
                                     window, app);
            element.paint(window, app);
            window.layout_engine().clear();
            scope.exit(arena).clear(arena);
        });
        return render(window.scene(), width, height);
    }
};

// Appends an opaque alpha byte: 0x4a7bd0 becomes 0x4a7bd0ff.
Hsla rgb(std::uint32_t hex) { return Hsla::from(Rgba::from_hex((hex << 8) | 0xff)); }

// The boxes fill the window exactly: 12 + 40 + 12 + 40 + 12 = 116 across and 12 + 40 + 12 = 64
// down.
TEST_F(DivGolden, RoundedBorderedShadowedAndDashed)
{
    BoxShadow const drop{rgb(0x000000).opacity(0.5f), {px(0), px(3)}, px(6), px(1), false};
    BoxShadow const inset{rgb(0x203080).opacity(0.6f), {px(0), px(0)}, px(4), px(0), true};
    Div root = div().size_full().bg(rgb(0xf4f1ea)).flex().gap(px(12)).p(px(12)).child(
        div().w(px(40)).h(px(40)).bg(rgb(0x4a7bd0)).rounded(px(10)).border(px(2)).border_color(rgb(0x1d2d5c))
            .shadow({drop})).child(
        div().w(px(40)).h(px(40)).bg(rgb(0xffffff)).rounded(px(6)).border(px(2)).border_dashed().border_color(rgb(0xc0392b))
            .shadow({inset}));
    expect_golden("div_box", paint(std::move(root), 232, 128));
}

}  // namespace
}  // namespace vorn::testing
