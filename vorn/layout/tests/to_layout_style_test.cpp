// Converting styles to the layout facility's.

#include "vorn/layout/to_layout_style.h"

#include <gtest/gtest.h>

#include "vorn/layout/layout_engine.h"

namespace vorn::layout {
namespace {

// Checks the conversion of styles and lengths to device pixels, then two contracts the layout code
// leans on. Length cases go through the public converters and compare exact results, so they fix
// the order of scaling and snapping as well as the values. The grid case converts a whole style
// and inspects single fields, including those left unset. The last tests cover ids that outlive a
// clear of the engine and equality of available space.
TEST(ToLayoutStyleTest, LengthsAreScaledThenSnappedToDevicePixels)
{
    struct Case {
        Length length;
        Pixels rem;
        float scale;
        Dimension expected;
    };
    for (auto const& [length, rem, scale, expected] : {
             // 10.3 times 2 is 20.6, which snaps to 21; snapping before scaling would give 20
             // instead.
             Case{px(10.3f), px(16), 2.0f, Dimension::length(21)},
             Case{px(0.25f), px(16), 2.0f, Dimension::length(0)},  // 0.5 rounds toward zero
             Case{px(-3.25f), px(16), 2.0f, Dimension::length(-6)},
             Case{rems(1.5f), px(16), 2.0f, Dimension::length(48)},
             Case{relative(0.5f), px(16), 3.0f, Dimension::percent(0.5f)},
             Case{auto_length, px(16), 2.0f, Dimension::auto_()},
         }) {
        EXPECT_EQ(to_layout_length(length, rem, scale), expected);
    }
}

TEST(ToLayoutStyleTest, BordersAreNeverThinnerThanOneDevicePixel)
{
    // Zero is the one width exempt from the minimum: 0.2 snaps to 0 and is then raised to 1, while
    // a true zero must stay invisible.
    EXPECT_EQ(to_layout_border(px(0), px(16), 1.0f), LengthPercentage::length(0));
    EXPECT_EQ(to_layout_border(px(0.2f), px(16), 1.0f), LengthPercentage::length(1));
    EXPECT_EQ(to_layout_border(px(1), px(16), 1.0f), LengthPercentage::length(1));
    EXPECT_EQ(to_layout_border(px(1), px(16), 2.0f), LengthPercentage::length(2));
    // 0.1 rem is 1.6 pixels, doubled to 3.2 and snapped to 3.
    EXPECT_EQ(to_layout_border(rems(0.1f), px(16), 2.0f), LengthPercentage::length(3));
    // 6.25 doubled is the tie 12.5, which goes toward zero to 12.
    EXPECT_EQ(to_layout_scrollbar_width(px(6.25f), px(16), 2.0f), 12.0f);
}

TEST(ToLayoutStyleTest, GridTemplatesAndPlacements)
{
    Style style;
    style.grid_cols = GridTemplate{3, GridTrackMinSize::Zero};
    // Only the row range is filled in; the empty column range has to come out as automatic
    // placement.
    style.grid_location = GridLocation{{GridPlacement::line(2), GridPlacement::span(3)}, {}};
    LayoutStyle out = to_layout_style(style, px(16), 1.0f);
    EXPECT_EQ(out.grid_template_columns, (TrackRepetition{3, GridTrackMinSize::Zero}));
    EXPECT_EQ(out.grid_template_rows.count, 0);
    EXPECT_EQ(out.grid_row.start, GridPlacement::line(2));
    EXPECT_EQ(out.grid_row.end, GridPlacement::span(3));
    EXPECT_EQ(out.grid_column.start, GridPlacement::auto_());
    // Alignment left unset stays unset: the facility's default (stretch for flex) applies.
    EXPECT_FALSE(out.align_items);
}

TEST(LayoutEngineTest, StaleIdsStopTheProgram)
{
    LayoutEngine engine;
    LayoutId leaf = engine.request_layout(Style{}, px(16), 1.0f, {});
    // Clearing ends the life of every id handed out before it, so `leaf` is stale from here on.
    engine.clear();
    EXPECT_DEATH(engine.layout_bounds(leaf, 1.0f), "stale or unknown layout id");
    // A stale id is refused as a child too, not just when its bounds are asked for.
    EXPECT_DEATH(engine.request_layout(Style{}, px(16), 1.0f, std::span<LayoutId const>(&leaf, 1)),
                 "stale or unknown layout id");
}

TEST(AvailableSpaceTest, EqualityComparesDefiniteAmounts)
{
    EXPECT_EQ(AvailableSpace::definite(px(3)), AvailableSpace::definite(px(3)));
    EXPECT_NE(AvailableSpace::definite(px(3)), AvailableSpace::definite(px(4)));
    EXPECT_EQ(AvailableSpace::min_content(), AvailableSpace::min_content());
    EXPECT_NE(AvailableSpace::min_content(), AvailableSpace::max_content());
    // Amounts compare as floats, so a NaN amount differs even from itself.
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(AvailableSpace::definite(px(nan)), AvailableSpace::definite(px(nan)));
}

}  // namespace
}  // namespace vorn::layout
