// Shaped text with decorations and emoji, against its golden picture.

#include <gtest/gtest.h>

#include "vorn/text/window_text_system.h"
#include "vorn/window/scene_paint_target.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace vorn_linux::testing {

using vorn::FontStyle;
using vorn::Scene;
using vorn::ScenePaintTarget;
using vorn::StrikethroughStyle;
using vorn::TextAlign;
using vorn::TextRun;
using vorn::TextSystem;
using vorn::UnderlineStyle;
using vorn::WindowTextSystem;
using vorn::font_weight_bold;
using vorn::px;
using vorn::rgb;
using vorn::white;

namespace {

TEST_F(GlTest, ShapedTextWithDecorationsAndEmoji)
{
    auto text_system = TextSystem::create(make_test_platform());
    WindowTextSystem window(text_system);

    std::string text = "Orlith -> writes 世界 😀";
    // Each piece must occur in the text, since a failed find would give npos and ruin the run
    // lengths below.
    auto part = [&](std::string_view piece) { return text.find(piece); };
    TextRun plain;
    plain.font = font("Orlith Sans");
    plain.color = rgb(0x202020);
    TextRun arrow = plain;
    arrow.font = font("Orlith Mono");
    TextRun underlined = plain;
    underlined.font = font("Orlith Serif", font_weight_bold, FontStyle::Italic);
    underlined.color = rgb(0x1040c0);
    // With no colour of its own the line takes the run's 0x1040c0, which the blue check at the end
    // relies on: blue 192 against red 16.
    underlined.underline = UnderlineStyle{px(1.5f), std::nullopt, false};
    TextRun struck = plain;
    struck.strikethrough = StrikethroughStyle{px(2), rgb(0xd02020)};
    struck.background_color = rgb(0xfff0a0);
    // The emoji run asks for the plain text font, so its colour sprite comes from the fallback to
    // an emoji face.
    TextRun emoji = plain;

    std::vector<TextRun> runs{plain, arrow, plain, underlined, plain, struck, plain, emoji};
    // Offsets are UTF-8 bytes, three for each Chinese character and four for the emoji: 0, 7, 9,
    // 10, 16, 17, 23, 24, 28. Nine bounds close eight runs, with lengths 7, 2, 1, 6, 1, 6, 1 and 4
    // that add up to the 28 bytes of the text.
    std::size_t bounds[] = {0, part("->"), part("->") + 2, part("writes"), part("writes") + 6, part("世界"),
                            part("世界") + 6, part("😀"), text.size()};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].len = bounds[i + 1] - bounds[i];
    }
    auto line = window.shape_line(util::SharedString(text), px(24), runs);

    Scene scene;
    // At scale 1.0 a logical pixel is one image pixel, so the bounds kept in the scene can index
    // the rendered image directly.
    ScenePaintTarget target(scene, *renderer_->sprite_atlas(), *text_system, 1.0f, {px(340), px(48)});
    target.paint_fill({{px(0), px(0)}, {px(340), px(48)}}, white());
    // Backgrounds go in before the glyphs, so that the struck run's fill lies beneath its
    // characters.
    line.paint_background({px(8), px(8)}, px(32), TextAlign::Left, std::nullopt, target);
    auto painted = line.paint({px(8), px(8)}, px(32), TextAlign::Left, std::nullopt, target);
    ASSERT_TRUE(painted) << painted.error().chain_text();
    // These counts must hold before the sprite and the two lines are indexed below.
    ASSERT_EQ(scene.polychrome_sprites().size(), 1u);
    ASSERT_EQ(scene.underlines().size(), 2u);  // the underline and the strikethrough

    auto image = render(scene, 340, 48);
    // The goldens of this folder live beside the test, not with the renderer's.
    expect_golden("../../../../text/tests/gl/golden/shaped_text", image, 6);

    auto const& emoji_sprite = scene.polychrome_sprites()[0];
    int ex = static_cast<int>(emoji_sprite.bounds.center().x.value);
    int ey = static_cast<int>(emoji_sprite.bounds.center().y.value);
    auto yellow = image.at(ex, ey);
    EXPECT_GT(yellow[0], 200);
    EXPECT_GT(yellow[1], 150);
    EXPECT_LT(yellow[2], 120);
    auto const& underline = scene.underlines()[0];
    auto blue = image.at(static_cast<int>(underline.bounds.center().x.value), static_cast<int>(underline.bounds.origin.y.value));
    EXPECT_GT(blue[2], blue[0] + 60);
    auto const& strikethrough = scene.underlines()[1];
    auto red = image.at(static_cast<int>(strikethrough.bounds.center().x.value), static_cast<int>(strikethrough.bounds.origin.y.value));
    EXPECT_GT(red[0], red[2] + 60);
}

}  // namespace
}  // namespace vorn_linux::testing
