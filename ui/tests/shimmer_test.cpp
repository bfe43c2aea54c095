// The shimmering status line.

#include "ui/shimmer.h"

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::shimmer {
namespace {

using testing::KitFixture;
using testing::milliseconds;

TEST(Shimmer, MeasureGivesEachCharacterItsBytesAndCentre)
{
    vorn::WindowTextSystem text(vorn::TextSystem::create(std::make_shared<vorn::testing::FakeTextPlatform>()));
    vorn::TextRun run;
    run.len = 4;
    run.font = testing::sans();
    // Every character is 10 pixels wide; "é" is two bytes.
    vorn::ShapedLine const line = text.shape_line(util::SharedString("a\xc3\xa9" "b"), vorn::px(10), std::span(&run, 1));
    std::vector<Character> const characters = measure("a\xc3\xa9" "b", line);
    ASSERT_EQ(characters.size(), 3u);
    std::tuple<std::size_t, std::size_t, float> const expected[] = {{0, 1, 5.0f}, {1, 3, 15.0f}, {3, 4, 25.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(characters[i].start, std::get<0>(expected[i])) << i;
        EXPECT_EQ(characters[i].end, std::get<1>(expected[i])) << i;
        EXPECT_EQ(characters[i].center, std::get<2>(expected[i])) << i;
    }
    vorn::TextRun none;
    EXPECT_TRUE(measure("", text.shape_line(util::SharedString(""), vorn::px(10), std::span(&none, 1))).empty());
}

TEST(Shimmer, TheBandLightsCharactersByHowNearTheyAreToItsMiddle)
{
    struct Case {
        float center;
        float strength;
    } const cases[] = {{50, 1.0f}, {20, 0.5f}, {80, 0.5f}, {10, 0.25f}, {40, 1.0f}, {0, 0.0f}, {100, 0.0f}, {-1, 0.0f},
                       {101, 0.0f}};
    for (Case const& c : cases) {
        EXPECT_NEAR(strength(c.center, 0.0f, 100.0f), c.strength, 1e-6f) << c.center;
    }
    // The band crosses in the first 60 % of the loop, then rests past the end.
    EXPECT_EQ(band_left(0.0f, 140.0f, 30.0f), -140.0f);
    EXPECT_NEAR(band_left(0.3f, 140.0f, 30.0f), -55.0f, 1e-4f);
    EXPECT_EQ(band_left(0.6f, 140.0f, 30.0f), 30.0f);
    EXPECT_EQ(band_left(0.95f, 140.0f, 30.0f), 30.0f);
}

// "aéb" at 10 pixels: a band 140 pixels wide over a line 30 wide.
struct Status : KitFixture {
    static constexpr theme::TypeStyle style{0.625f, 400.0f, 2.0f, 0.0f, theme::Face::Sans};
    static constexpr vorn::Hsla color{0.0f, 0.0f, 0.45f, 1.0f};

    Status()
        : KitFixture([](vorn::Window&, vorn::App&) {
              return vorn::into_any_element(vorn::div().child(Shimmer("status", util::SharedString("a\xc3\xa9" "b"), color, style)));
          })
    {
    }
    // The colour of the glyph at each x.
    std::map<float, vorn::Rgba> glyphs()
    {
        std::map<float, vorn::Rgba> found;
        for (vorn::MonochromeSprite const& sprite : scene().monochrome_sprites()) {
            found[sprite.bounds.origin.x.value] = vorn::Rgba::from(sprite.color);
        }
        return found;
    }
    // The colour of a character lit with strength `k`.
    static vorn::Rgba lit(float k)
    {
        vorn::Hsla const highlight = theme::Palette::light().text.opacity(0.78f);
        return vorn::Rgba::from(color.blend(highlight.opacity(k)));
    }
};

TEST(Shimmer, EachCharacterIsLitByTheBandAsItSweepsAndNoneWhileItRests)
{
    struct Case {
        std::chrono::nanoseconds at;
        float a, e, b;  // strengths of "a", "é", "b"
    } const cases[] = {
        {std::chrono::nanoseconds(0), 0, 0, 0},               // the band wholly left of the text
        {std::chrono::milliseconds(900), 1, 1, 1},            // its middle over the middle character
        {std::chrono::nanoseconds(1'238'823'529), 0.5f, 38.0f / 56.0f, 48.0f / 56.0f},  // "a" a fifth of the band in
        {std::chrono::milliseconds(1'900), 0, 0, 0},          // resting past the end
        {std::chrono::milliseconds(2'900), 0, 0, 0},
        {std::chrono::milliseconds(3'900), 1, 1, 1},          // and again in the next loop
    };
    Status f;
    std::chrono::nanoseconds now{0};
    for (Case const& c : cases) {
        f.cx.advance_clock(c.at - now);
        now = c.at;
        f.draw();
        auto const painted = f.glyphs();
        ASSERT_EQ(painted.size(), 3u);
        float const strengths[] = {c.a, c.e, c.b};
        float x = 0;
        for (float k : strengths) {
            vorn::Rgba const want = k == 0 ? vorn::Rgba::from(Status::color) : Status::lit(k);
            vorn::Rgba const got = painted.at(x);
            EXPECT_NEAR(got.r, want.r, 2e-3f) << "x " << x << " at " << c.at.count();
            EXPECT_NEAR(got.a, want.a, 2e-3f) << "x " << x << " at " << c.at.count();
            x += 10;
        }
        EXPECT_TRUE(f.wants_frame());
    }
}

TEST(Shimmer, WithReducedMotionTheTextIsPlainAndStill)
{
    Status f;
    f.set_reduced_motion(true);
    f.next_frame(milliseconds(900));
    f.draw();
    for (auto const& [x, color] : f.glyphs()) {
        EXPECT_EQ(color, vorn::Rgba::from(Status::color)) << x;
    }
    EXPECT_FALSE(f.wants_frame());
}

}  // namespace
}  // namespace ui::shimmer
