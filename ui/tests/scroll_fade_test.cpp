// The scroll fade's bands.

#include "ui/scroll_fade.h"

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::scroll_fade {
namespace {

using testing::KitFixture;
using testing::milliseconds;
using testing::page;

TEST(ScrollFade, TheBandsAreWantedBeyondHalfAPixel)
{
    struct Case {
        float offset;
        float max_offset;
        bool top;
        bool bottom;
    } const cases[] = {
        {0.0f, 0.0f, false, false},      // content shorter than the box
        {0.0f, 100.0f, false, true},
        {-0.5f, 100.0f, false, true},    // half a pixel from the top is still the top
        {-0.51f, 100.0f, true, true},
        {-99.5f, 100.0f, true, false},   // within half a pixel of the end
        {-99.49f, 100.0f, true, true},
        {-100.0f, 100.0f, true, false},
    };
    for (Case const& c : cases) {
        vorn::ScrollHandle handle;
        handle.set_offset({vorn::px(0), vorn::px(c.offset)});
        handle.state().max_offset = {vorn::px(0), vorn::px(c.max_offset)};
        Wanted const w = wanted(handle);
        EXPECT_EQ(w.top, c.top) << c.offset << " of " << c.max_offset;
        EXPECT_EQ(w.bottom, c.bottom) << c.offset << " of " << c.max_offset;
    }
}

// A box at most 100 pixels high over rows of 20 pixels, on a light surface.
struct List : KitFixture {
    explicit List(int rows, vorn::ScrollHandle handle = {})
        : KitFixture([rows, handle](vorn::Window&, vorn::App&) {
              vorn::Div column = vorn::div().flex().flex_col();
              for (int i = 0; i < rows; ++i) {
                  column = std::move(column).child(vorn::div().h(vorn::px(20)).w(vorn::px(100)));
              }
              return vorn::into_any_element(page().child(
                  ScrollFade("answer", handle, std::move(column), vorn::Hsla{0.1f, 0.2f, 0.95f, 1.0f}, 100.0f)));
          }),
          handle(handle)
    {
    }
    static List scrolled(int rows, float offset)
    {
        vorn::ScrollHandle handle;
        handle.set_offset({vorn::px(0), vorn::px(offset)});
        return List(rows, handle);
    }
    // The opacity each band was drawn with, none when it was not drawn.
    std::optional<float> band(float angle)
    {
        for (vorn::Quad const& quad : scene().quads()) {
            if (quad.background.tag == vorn::Background::Tag::LinearGradient &&
                quad.background.gradient_angle_or_pattern_height == angle) {
                return quad.background.colors[0].color.a;
            }
        }
        return std::nullopt;
    }
    std::optional<float> top() { return band(180.0f); }
    std::optional<float> bottom() { return band(0.0f); }
    void scroll_to(float y)
    {
        handle.set_offset({vorn::px(0), vorn::px(y)});
        draw();
    }
    // The frames asked for, drawn 16 ms apart.
    void settle()
    {
        while (wants_frame()) {
            next_frame(milliseconds(16));
        }
    }
    vorn::ScrollHandle handle;
};

TEST(ScrollFade, ContentShorterThanTheBoxShowsNoBand)
{
    List f(3);
    f.settle();
    EXPECT_FALSE(f.top());
    EXPECT_FALSE(f.bottom());
}

TEST(ScrollFade, BandsWantedFromTheStartShowAtOnceWithoutAFade)
{
    // Scrolled down before it was ever drawn: the top band shows in the first frame.
    List f = List::scrolled(20, -40.0f);
    EXPECT_EQ(f.top(), 1.0f);
    // How much lies below is known once the box is laid out, which the next frame shows.
    EXPECT_TRUE(f.wants_frame());
    f.next_frame(milliseconds(16));
    EXPECT_EQ(f.top(), 1.0f);
    EXPECT_EQ(f.bottom(), 1.0f);
    EXPECT_FALSE(f.wants_frame()) << "a still scroll fade costs no frames";
}

TEST(ScrollFade, ScrollingFadesTheTopBandInAndOutOver180Milliseconds)
{
    List f(20);
    f.settle();
    EXPECT_FALSE(f.top());
    f.scroll_to(-40.0f);
    ASSERT_TRUE(f.top());
    EXPECT_LT(*f.top(), 1e-6f);
    f.next_frame(milliseconds(90));
    EXPECT_NEAR(*f.top(), band_fade.easing.ease(0.5f), 1e-6f);
    f.next_frame(milliseconds(90));
    EXPECT_EQ(f.top(), 1.0f);
    EXPECT_FALSE(f.wants_frame());

    f.scroll_to(0.0f);
    EXPECT_NEAR(*f.top(), 1.0f, 1e-6f);
    f.next_frame(milliseconds(90));
    EXPECT_NEAR(*f.top(), 1.0f - band_fade.easing.ease(0.5f), 1e-6f);
    f.next_frame(milliseconds(90));
    EXPECT_FALSE(f.top()) << "a band at opacity 0 adds no element";
    EXPECT_EQ(f.bottom(), 1.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(ScrollFade, WithReducedMotionTheBandsSwitchAtOnce)
{
    List f(20);
    f.settle();
    f.set_reduced_motion(true);
    f.scroll_to(-300.0f);
    EXPECT_EQ(f.top(), 1.0f);
    EXPECT_FALSE(f.bottom());
    EXPECT_FALSE(f.wants_frame());
}

}  // namespace
}  // namespace ui::scroll_fade
