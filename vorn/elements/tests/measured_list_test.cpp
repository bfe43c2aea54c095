// The measured list's rows near the view and their places.

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "vorn/elements/measured_list.h"
#include "vorn/elements/tests/div_fixture.h"

namespace vorn::testing {
namespace {

// Rows of four heights in turn, 4 px apart, in a list 100 px high; each row has its own colour.
constexpr std::size_t row_count = 200;
constexpr float row_gap = 4.0f;

float row_height(std::size_t i) { return 20.0f + static_cast<float>(i % 4) * 10.0f; }
// Rows made taller than their turn gives them, by row.
using Grown = std::map<std::size_t, float>;
Hsla row_colour(std::size_t i) { return rgb(0x102030 + std::uint32_t(i)); }
// Where row `i` starts in the whole list.
float row_top(std::size_t i)
{
    float top = 0.0f;
    for (std::size_t j = 0; j < i; ++j) {
        top += row_height(j) + row_gap;
    }
    return top;
}

// With `above`, the list is a column inside the scrolled element, below a block that high.
struct MeasuredListScreen {
    ScrollHandle handle;
    MeasuredRows rows{px(20)};
    std::vector<std::uint64_t> keys;
    std::set<std::size_t> made;
    Grown grown;
    std::optional<float> above;
    DivFixture f{[this](Window& window, App&) {
        made.clear();
        auto row = [&](std::size_t i) {
            made.insert(i);
            float const extra = grown.contains(i) ? grown.at(i) : 0.0f;
            return into_any_element(div().flex_none().h(px(row_height(i) + extra)).bg(row_colour(i)));
        };
        Div scrolled = div().id("rows").overflow_y_scroll().track_scroll(handle).flex().flex_col().h(px(100)).w(px(200));
        if (!above) {
            return div().size_full().child(measured_list(std::move(scrolled).gap(px(row_gap)), rows, keys, px(row_gap), handle, window, row));
        }
        Div list = measured_list_within(div().flex().flex_col().gap(px(row_gap)), rows, keys, px(row_gap), handle, window, row);
        return div().size_full().child(std::move(scrolled).child(div().flex_none().h(px(*above))).child(std::move(list)));
    }};

    explicit MeasuredListScreen(std::optional<float> above = std::nullopt) : above(above)
    {
        for (std::size_t i = 0; i < row_count; ++i) {
            keys.push_back(i);
        }
    }
    // Whether the last draw asked for another frame; the asks are answered, as the platform's
    // next frame would.
    bool asks_for_a_frame()
    {
        return f.with_window([](Window& window, App& app) {
            bool const asked = window.has_next_frame_callbacks();
            window.run_next_frame_callbacks(app);
            return asked;
        });
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            f.draw();
        }
    }
    // The painted bounds of row `i`, when it is painted (the test window's scale is 1).
    std::optional<Bounds<Pixels>> painted(std::size_t i)
    {
        for (Quad const& quad : f.quads()) {
            if (!quad.background.is_transparent() && quad.background.solid == row_colour(i)) {
                return box(quad.bounds.origin.x.value, quad.bounds.origin.y.value, quad.bounds.size.width.value,
                           quad.bounds.size.height.value);
            }
        }
        return std::nullopt;
    }
};

TEST(MeasuredList, OnlyTheRowsNearTheViewAreMadeAndOnceMeasuredTheyLieWhereTheirHeightsPutThem)
{
    MeasuredListScreen s;
    s.settle();
    EXPECT_EQ(*s.made.begin(), 0u);
    EXPECT_LE(s.made.size(), 7u);
    ASSERT_TRUE(s.painted(1));
    EXPECT_EQ(s.painted(1)->origin.y, px(row_top(1)));

    // Scrolled through once, every row is measured: the list scrolls exactly its whole length.
    for (float offset = 0.0f; offset < row_top(row_count); offset += 60.0f) {
        s.handle.set_offset({px(0), px(-offset)});
        s.f.draw();
        EXPECT_LE(s.made.size(), 8u);
    }
    s.settle();
    EXPECT_EQ(s.handle.max_offset().height, px(row_top(row_count) - row_gap - 100.0f));

    s.handle.set_offset({px(0), px(-row_top(150) - 5.0f)});
    s.settle();
    ASSERT_TRUE(s.painted(150));
    EXPECT_EQ(s.painted(150)->origin.y, px(-5));
    EXPECT_EQ(s.painted(151)->origin.y, px(row_height(150) + row_gap - 5.0f));
}

TEST(MeasuredList, TheFirstRowOnScreenHoldsItsPlaceWhenTheRowsAboveItAreEstimatedAnew)
{
    // The list as the scrolled element, and as a column below 300 px of other content.
    for (std::optional<float> const above : {std::optional<float>(), std::optional<float>(300.0f)}) {
        SCOPED_TRACE(above.value_or(0.0f));
        MeasuredListScreen s(above);
        s.settle();
        s.handle.set_offset({px(0), px(-2000.0f - above.value_or(0.0f))});
        s.settle();
        auto const on_screen = std::ranges::find_if(s.made, [&](std::size_t i) { return s.painted(i) && s.painted(i)->bottom() > px(0); });
        ASSERT_NE(on_screen, s.made.end());
        std::size_t const first = *on_screen;
        Pixels const was = s.painted(first)->origin.y;

        // The first rows show something else now: their measured heights no longer hold.
        for (std::size_t i = 0; i < 5; ++i) {
            s.keys[i] = 1000 + i;
        }
        s.f.draw();
        ASSERT_TRUE(s.painted(first));
        EXPECT_EQ(s.painted(first)->origin.y, was);
        s.settle();
        EXPECT_EQ(s.painted(first)->origin.y, was);
    }
}

TEST(MeasuredList, TheBottomAndARevealedRowAreDrawnAtTheirFirstFrame)
{
    {
        MeasuredListScreen s;
        s.handle.scroll_to_bottom();
        s.f.draw();
        ASSERT_TRUE(s.painted(row_count - 1));
        EXPECT_EQ(s.painted(row_count - 1)->bottom(), px(100));
    }
    {
        MeasuredListScreen s;
        s.rows.reveal(150);
        s.f.draw();
        ASSERT_TRUE(s.painted(150));
        EXPECT_GE(s.painted(150)->top(), px(0));
        EXPECT_LE(s.painted(150)->bottom(), px(100));
        // The row stays in view as the estimates above it are corrected.
        s.settle();
        ASSERT_TRUE(s.painted(150));
        EXPECT_GE(s.painted(150)->top(), px(0));
        EXPECT_LE(s.painted(150)->bottom(), px(100));
    }
}

TEST(MeasuredList, OnlyARowOfANewKeyAsksForTheFrameThatMeasuresIt)
{
    MeasuredListScreen s;
    s.settle();
    (void)s.asks_for_a_frame();
    s.f.draw();
    EXPECT_FALSE(s.asks_for_a_frame()) << "every row on screen is measured";

    // A row that grows under its key, as an answer streaming in, is measured as it is drawn.
    for (float extra = 10.0f; extra <= 40.0f; extra += 10.0f) {
        s.grown[1] = extra;
        s.f.draw();
        EXPECT_FALSE(s.asks_for_a_frame()) << extra;
        ASSERT_TRUE(s.painted(2));
        EXPECT_EQ(s.painted(2)->origin.y, px(row_top(2) + extra));
    }

    // A row that shows something else is a new key: one frame measures it, then the list rests.
    s.keys[2] = 5000;
    s.f.draw();
    EXPECT_TRUE(s.asks_for_a_frame());
    s.f.draw();
    EXPECT_FALSE(s.asks_for_a_frame());
}

TEST(MeasuredList, AListBelowOtherContentDrawsWhatTheViewMeetsOfIt)
{
    constexpr float above = 300.0f;
    MeasuredListScreen s(above);
    s.settle();
    EXPECT_LE(s.made.size(), 2u) << "the list starts below the view";

    // Scrolled through once, every row is measured: the content scrolls exactly its whole length,
    // and each row lies where the heights put it.
    for (float offset = 0.0f; offset < above + row_top(row_count); offset += 60.0f) {
        s.handle.set_offset({px(0), px(-offset)});
        s.f.draw();
        EXPECT_LE(s.made.size(), 8u);
    }
    s.settle();
    EXPECT_EQ(s.handle.max_offset().height, px(above + row_top(row_count) - row_gap - 100.0f));
    s.handle.set_offset({px(0), px(-above - row_top(100) - 5.0f)});
    s.settle();
    ASSERT_TRUE(s.painted(100));
    EXPECT_EQ(s.painted(100)->origin.y, px(-5));
    EXPECT_EQ(s.painted(101)->origin.y, px(row_height(100) + row_gap - 5.0f));
}

TEST(MeasuredList, ARowRevealedOrScrolledUpToInAListBelowOtherContentIsWhereItsLayoutPutsIt)
{
    // Revealed: drawn at the first frame, whole in view once the next has set its place right.
    {
        MeasuredListScreen s(300.0f);
        s.settle();
        s.rows.reveal(150);
        s.f.draw();
        ASSERT_TRUE(s.painted(150));
        s.settle();
        ASSERT_TRUE(s.painted(150));
        EXPECT_GE(s.painted(150)->top(), px(0));
        EXPECT_LE(s.painted(150)->bottom(), px(100));
    }
    // Scrolling up into rows never drawn, a row on screen moves by the scroll alone.
    {
        MeasuredListScreen s(300.0f);
        s.handle.set_offset({px(0), px(-4000)});
        s.settle();
        for (int step = 0; step < 6; ++step) {
            auto const on_screen = std::ranges::find_if(s.made, [&](std::size_t i) { return s.painted(i) && s.painted(i)->top() >= px(0); });
            ASSERT_NE(on_screen, s.made.end());
            std::size_t const row = *on_screen;
            Pixels const was = s.painted(row)->origin.y;
            s.handle.set_offset({px(0), s.handle.offset().y + px(30)});
            s.settle();
            ASSERT_TRUE(s.painted(row)) << step;
            // Within the pixel the grid rounds it to.
            EXPECT_NEAR(s.painted(row)->origin.y.value, was.value + 30.0f, 1.0f) << step;
        }
    }
}

}  // namespace
}  // namespace vorn::testing
