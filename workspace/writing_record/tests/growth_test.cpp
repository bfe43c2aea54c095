/*
 * Checks the arithmetic behind the growth chart with plain numbers, so no window has to be opened.
 * Daily entries go through growth to become a gapless series with running sums; scale, label,
 * pointer and tooltip functions then turn that series or its indexes into positions. The cases
 * concentrate on the edges: empty input, a single day, sums at the 64-bit limit and pointers just
 * outside the plot.
 */
#include <gtest/gtest.h>

#include <limits>

#include "workspace/writing_record/growth.h"

// The growth chart's series, scale and geometry, apart from any window.
namespace workspace::writing_record::growth {
namespace {

using api::writing_record::DailyActivity;
using api::writing_record::Day;
using std::chrono::days;
using std::chrono::sys_days;

// Offset 0 is 2025-01-01, and larger offsets run on across months and into the next year.
Day day(int offset) { return Day(sys_days(Day(std::chrono::year(2025), std::chrono::January, std::chrono::day(1))) + days(offset)); }

// Only the date and the three word counts are set, with typed words first because most cases need
// nothing else.
DailyActivity entry(int offset, std::uint64_t typed, std::uint64_t pasted = 0, std::uint64_t ai = 0)
{
    DailyActivity d;
    d.day = day(offset);
    d.typed_words = typed;
    d.pasted_words = pasted;
    d.ai_entered_words = ai;
    return d;
}

TEST(WritingRecordGrowth, TheSeriesCoversEveryDayOfAtMostAYear)
{
    // 400 days apart: the series starts 35 days in and its sums leave out what came before.
    auto const long_span = growth({entry(400, 5), entry(0, 100), entry(34, 7), entry(35, 2)});
    // Days 35 to 400, both included, make 366 points. The sums begin with the 2 words of day 35,
    // and the 5 words of day 400 bring them to 7; the 100 and 7 words from before the start are
    // not carried in. The input is out of date order on purpose, so the series must not rely on
    // its order.
    ASSERT_EQ(long_span.size(), 366u);
    EXPECT_EQ(long_span.front().day, day(35));
    EXPECT_EQ(long_span.front().total_so_far, 2u);
    EXPECT_EQ(long_span.back().day, day(400));
    EXPECT_EQ(long_span.back().total_so_far, 7u);
    EXPECT_EQ(long_span.back().typed_so_far, 7u);

    // Gaps are days with nothing; a repeated day counts its first entry in the reply's order.
    auto const gaps = growth({entry(3, 4, 1, 2), entry(0, 10), entry(3, 1000)});
    // Days 0 to 3 give four points although only two dates occur. On day 3 the total is 10 + 4 + 1
    // + 2 = 17 and the typed sum 10 + 4 = 14; the second entry for that day, with 1,000 words,
    // adds nothing.
    ASSERT_EQ(gaps.size(), 4u);
    EXPECT_EQ(gaps[1].typed_words, 0u);
    EXPECT_EQ(gaps[1].total_so_far, 10u);
    EXPECT_EQ(gaps[3].typed_words, 4u);
    EXPECT_EQ(gaps[3].total_so_far, 17u);
    EXPECT_EQ(gaps[3].typed_so_far, 14u);

    EXPECT_TRUE(growth({}).empty());
    EXPECT_EQ(growth({entry(9, 3)}).size(), 1u);
}

TEST(WritingRecordGrowth, HostileCountsHoldTheSumsAtTheLargestCount)
{
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    // The first day alone overflows when its three counts are added, and the second adds to sums
    // already at the limit. A wrapped sum would make the line fall, while held sums keep it from
    // ever going down.
    auto const series = growth({entry(0, most, most, most), entry(1, 5)});
    EXPECT_EQ(series[0].total_so_far, most);
    EXPECT_EQ(series[1].total_so_far, most);
    EXPECT_EQ(series[1].typed_so_far, most);
    // The next step of the scale, 20 followed by eighteen zeros, doesn't fit in 64 bits, so the
    // top stops at the largest count.
    EXPECT_EQ(scale_top(series), most);
}

TEST(WritingRecordGrowth, TheScaleTopIsOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        std::uint64_t total;
        std::uint64_t top;
    };
    // A total that is already a step stays as it is, so 50 gives 50 while 51 goes on to 100. Zero
    // gives 1, which keeps the scale's top above zero.
    for (Case const& c : {Case{0, 1}, Case{1, 1}, Case{7, 10}, Case{120, 200}, Case{4100, 5000}, Case{1000, 1000}, Case{11, 20},
                          Case{50, 50}, Case{51, 100}}) {
        auto const series = growth({entry(0, c.total)});
        EXPECT_EQ(scale_top(series), c.top) << c.total;
    }
    EXPECT_EQ(scale_top({}), 1u);
}

TEST(WritingRecordGrowth, EndLabelsKeepClearOfEachOther)
{
    GrowthPoint last;
    // The total at the top: its label never rises above 2 px; typed low puts its label above its dot.
    last.total_so_far = 1000;
    // The same point is changed step by step below, with the total staying at 1,000 and equal to
    // the scale's top.
    last.typed_so_far = 10;
    EndLabels labels = end_labels(last, 1000);
    EXPECT_EQ(labels.total_top, 2.0f);
    ASSERT_TRUE(labels.typed_top);
    EXPECT_FLOAT_EQ(*labels.typed_top, y_of(10, 1000) - 26);
    // Typed in the middle: below its dot.
    last.typed_so_far = 500;
    labels = end_labels(last, 1000);
    EXPECT_FLOAT_EQ(*labels.typed_top, y_of(500, 1000) + 8);
    // Typed equal to the total, or close to it, or none: no typed label.
    for (std::uint64_t typed : {1000u, 870u, 0u}) {
        // At 870 the typed line ends 13% of the scale below the total, still too near for a second
        // label.
        last.typed_so_far = typed;
        EXPECT_FALSE(end_labels(last, 1000).typed_top) << typed;
    }
    // All zero: the lines lie on the bottom edge.
    EXPECT_FLOAT_EQ(y_of(0, 1), plot_height);
    EXPECT_FLOAT_EQ(y_of(1000, 1000), 6.0f);
}

TEST(WritingRecordGrowth, ThePointerMapsToTheNearestDayWithinThePlot)
{
    // The plot spans x from 100 to 400, so a position becomes the fraction (x − 100) / 300. At 250
    // that is 0.5, times ten days is 5, less one is index 4.
    vorn::Bounds<vorn::Pixels> const plot{{vorn::px(100), vorn::px(0)}, {vorn::px(300), vorn::px(176)}};
    EXPECT_EQ(day_at(plot, 100, 10), 0u) << "the far left";
    EXPECT_EQ(day_at(plot, 400, 10), 9u) << "the right edge";
    EXPECT_EQ(day_at(plot, 99.5f, 10), std::nullopt) << "just left of the plot";
    EXPECT_EQ(day_at(plot, 400.5f, 10), std::nullopt);
    EXPECT_EQ(day_at(plot, 145, 10), 1u) << "f × n = 1.5 rounds away from zero, less one";
    EXPECT_EQ(day_at(plot, 250, 10), 4u);
    EXPECT_EQ(day_at(std::nullopt, 250, 10), std::nullopt) << "no bounds recorded";
    EXPECT_EQ(day_at(plot, 250, 0), std::nullopt) << "an empty series";
    vorn::Bounds<vorn::Pixels> const flat{{vorn::px(100), vorn::px(0)}, {vorn::px(0), vorn::px(176)}};
    EXPECT_EQ(day_at(flat, 100, 10), 9u) << "no width: the last day";
}

TEST(WritingRecordGrowth, TheTooltipIsHeldInsideThePlot)
{
    EXPECT_FLOAT_EQ(tooltip_left(0, 10, 600), 0.0f) << "held at 118 from the left";
    // Day 4 of 10 is centred at 5/10 of 600, which is 300, and half the tooltip's width of 236 is
    // taken off. This matches how day_at maps a pointer back to a day.
    EXPECT_FLOAT_EQ(tooltip_left(4, 10, 600), 300.0f - 118.0f);
    EXPECT_FLOAT_EQ(tooltip_left(9, 10, 600), 600.0f - 236.0f) << "held at width − 118";
    EXPECT_FLOAT_EQ(tooltip_left(9, 10, 200), 0.0f) << "narrower than the tooltip: centred at 118";
}

TEST(WritingRecordGrowth, TheCurrentDayFallsBackInOrder)
{
    // Six points, day 0 to day 5, with the last words on day 2. The selected day and the last day
    // with words thus both give index 2 below, each by its own rule.
    auto const series = growth({entry(0, 3), entry(2, 4), entry(5, 0)});
    EXPECT_EQ(current_day(series, 1, day(2)), 1u) << "the inspected day first";
    EXPECT_EQ(current_day(series, std::nullopt, day(2)), 2u) << "then the selected day";
    EXPECT_EQ(current_day(series, std::nullopt, day(90)), 2u) << "a selected day outside: the last with words";
    EXPECT_EQ(current_day(growth({entry(0, 0), entry(3, 0)}), std::nullopt, std::nullopt), 3u) << "else the last";
    EXPECT_EQ(current_day({}, std::nullopt, std::nullopt), 0u);
}

TEST(WritingRecordGrowth, TheDaySentenceReadsEveryFigure)
{
    // The words of the day are added up from their parts, 1,200 + 30 + 5 = 1,235, while the
    // running total is printed as stored. The 5,370 seconds are 89.5 minutes and round up to 1h
    // 30m.
    GrowthPoint point;
    point.day = Day(std::chrono::year(2026), std::chrono::March, std::chrono::day(5));
    point.typed_words = 1200;
    point.ai_entered_words = 30;
    point.pasted_words = 5;
    point.accepted_ai_operations = 1;
    point.active_seconds = 5370;
    point.total_so_far = 9999;
    EXPECT_EQ(day_sentence(point),
              "Mar 5, 2026: 1,235 words entered in total; 1,200 typed, 30 entered through Orlith, 5 pasted or dropped; 1 "
              "operation accepted through Orlith; 1h 30m estimated active writing time; 9,999 words entered so far");
}

}  // namespace
}  // namespace workspace::writing_record::growth
