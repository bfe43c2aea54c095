// An SVG element drawn by the GL renderer, against its golden picture.

#include <gtest/gtest.h>

#include <numbers>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/elements/svg.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace vorn::testing {
namespace {

using vorn_linux::testing::GlTest;

// Checks that one SVG, drawn twice with different sizes, colours and rotation, matches a stored
// picture. The test lays out a row of two icons, paints it over a white ground into a window's
// scene, and renders that scene once the element arena has been cleared.
class SvgGolden : public GlTest {
protected:
    SvgGolden() { golden_dir_ = "elements/tests/gl/golden"; }
};

// A pen icon at two sizes, tinted with its element's text colour, the second turned a quarter, at
// scale factor 2.
TEST_F(SvgGolden, TintedSvgIcon)
{
    std::string_view const pen =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
        R"(<path d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34)"
        R"(a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>)";
    auto bytes = std::make_shared<std::vector<std::uint8_t> const>(pen.begin(), pen.end());

    TestAppContext cx;
    Arena arena;
    Window window(AnyWindowHandle(WindowId{}, TypeId::of<void>()), 2.0f, {px(96), px(48)});
    // Painting must put the icons into the same atlas the renderer draws from, so this comes
    // before any painting.
    window.set_sprite_atlas(renderer_->sprite_atlas());
    Scene* painted = nullptr;
    cx.update([&](App& app) {
        // Declared outside the block so that the arena is cleared only after `row`, which was
        // built within the arena's scope, has been destroyed.
        std::optional<ArenaClearNeeded> clear;
        {
            ElementArenaScope scope(arena);
            window.paint_quad(
                PaintQuad{.background = solid_background(white()), .bounds = {{px(0), px(0)}, {px(96), px(48)}}});
            auto icon = [&](float size) {
                return std::move(svg().data(SharedString("pen"), bytes)).w(px(size)).h(px(size));
            };
            // Each icon with its margins takes a 48-pixel square, 24 + 2 * 12 and 32 + 2 * 8, so
            // the two fill the 96 by 48 window.
            AnyElement row = into_any_element(
                std::move(test_box())
                    .flex()
                    .child(std::move(icon(24)).text_color(Hsla::from(Rgba::from_hex(0x1f6febff))).m(px(12)))
                    .child(std::move(icon(32))
                               .text_color(Hsla::from(Rgba::from_hex(0xd1242fff)))
                               .m(px(8))
                               .with_transformation(Transformation::rotated(std::numbers::pi_v<float> / 2))));
            row.prepaint_as_root({}, {AvailableSpace::definite(px(96)), AvailableSpace::definite(px(48))}, window, app);
            row.paint(window, app);
            window.layout_engine().clear();
            clear = scope.exit(arena);
        }
        clear->clear(arena);
        painted = &window.scene();
    });
    // One sprite for each icon; a missing one stops the test before it renders.
    ASSERT_EQ(painted->monochrome_sprites().size(), 2u);
    auto image = render(*painted, 192, 96);
    expect_golden("tinted_svg_icon", image, 4);
}

}  // namespace
}  // namespace vorn::testing
