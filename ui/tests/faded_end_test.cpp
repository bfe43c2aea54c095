// The faded end of cut text.

#include "ui/faded_end.h"

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::faded_end {
namespace {

using testing::KitFixture;
using testing::page;

// The fade each glyph was painted with, by its x and its line (0 for the first).
std::map<std::pair<float, int>, vorn::SpriteFade> fades(KitFixture& f)
{
    auto const& sprites = f.scene().monochrome_sprites();
    float top = 1e9f;
    for (vorn::MonochromeSprite const& sprite : sprites) {
        top = std::min(top, sprite.bounds.origin.y.value);
    }
    std::map<std::pair<float, int>, vorn::SpriteFade> found;
    for (vorn::MonochromeSprite const& sprite : sprites) {
        int const line = sprite.bounds.origin.y.value >= top + 10.0f ? 1 : 0;
        found[{sprite.bounds.origin.x.value, line}] = sprite.fade;
    }
    return found;
}

vorn::SpriteFade fade(float end, float width) { return {vorn::ScaledPixels(end), vorn::ScaledPixels(width)}; }

TEST(FadedEnd, GlyphsFadeOverOneAndAHalfRemsBeforeTheirOwnBoxsRightEdge)
{
    // A box 200 wide holding a faded box 100 wide and more text, then a line after it; every
    // character is 10 pixels wide.
    KitFixture f([](vorn::Window&, vorn::App&) {
        vorn::Div inner = vorn::div().w(vorn::px(100)).child("ab");
        vorn::Div outer = vorn::div().w(vorn::px(200)).flex().child(FadedEnd(std::move(inner))).child("cd");
        return vorn::into_any_element(page().flex().flex_col().child(FadedEnd(std::move(outer))).child("ef"));
    });
    auto const painted = fades(f);
    ASSERT_EQ(painted.size(), 6u);
    // At 16 pixels per rem: whole up to 176, gone at 200.
    vorn::SpriteFade const outer = fade(200, 24);
    vorn::SpriteFade const inner = fade(100, 24);
    std::pair<std::pair<float, int>, vorn::SpriteFade> const expected[] = {
        {{0, 0}, inner}, {{10, 0}, inner},                           // its own box's edge inside the other
        {{100, 0}, outer}, {{110, 0}, outer},                        // the outer fade again after the inner one
        {{0, 1}, vorn::SpriteFade{}}, {{10, 1}, vorn::SpriteFade{}},  // a sibling is not faded
    };
    for (auto const& [at, want] : expected) {
        ASSERT_TRUE(painted.contains(at)) << at.first << ", " << at.second;
        EXPECT_EQ(painted.at(at), want) << at.first << ", " << at.second;
    }
}

}  // namespace
}  // namespace ui::faded_end
