// The home's rules of numbers and texts: the greeting by the local hour, the padding and columns
// by width, the ages, and which grid rows a frame builds.

#include <gtest/gtest.h>

#include "vorn/app/app.h"
#include "vorn/application/test_app_context.h"
#include "workspace/home/layout.h"
#include "workspace/home/local_offset.h"

namespace workspace::home {
namespace {

using namespace std::chrono;

// Checks the home's pure rules with tables of inputs and expected results, placed on both sides of
// each boundary. Apart from one test that reads the offset from an application global, no window,
// clock or service is involved: times are built by utc() on a fixed day, and widths and scroll
// positions are plain numbers.
system_clock::time_point utc(int hour, int minute)
{
    return sys_days(year(2026) / 12 / 18) + hours(hour) + minutes(minute);
}

TEST(Greeting, ByLocalHourAtItsBoundaries)
{
    struct Case {
        int hour;
        int minute;
        char const* expected;
    };
    for (auto const& c : {Case{4, 59, "Good evening"}, Case{5, 0, "Good morning"}, Case{11, 59, "Good morning"},
                          Case{12, 0, "Good afternoon"}, Case{17, 59, "Good afternoon"}, Case{18, 0, "Good evening"},
                          Case{0, 0, "Good evening"}, Case{23, 59, "Good evening"}}) {
        // With a zero offset the local hour is the UTC hour, so the table tests the boundaries
        // alone: 4:59 is still evening, 5:00 is morning.
        EXPECT_EQ(greeting(local_hour(utc(c.hour, c.minute), LocalOffset{})), c.expected) << c.hour << ":" << c.minute;
    }
}

TEST(Greeting, TheLocalOffsetMovesTheHourAndUtcStandsInWithoutIt)
{
    // 23:30 plus 5:30 is 29:00, which wraps to hour 5.
    EXPECT_EQ(local_hour(utc(23, 30), LocalOffset{5, 30, 0}), 5) << "across midnight forward";
    // 3:00 less four hours is -1, which has to wrap to 23 and not stay negative.
    EXPECT_EQ(local_hour(utc(3, 0), LocalOffset{-4, 0, 0}), 23) << "across midnight back";
    EXPECT_EQ(local_hour(utc(11, 45), LocalOffset{0, 15, 0}), 12);
    // 12:10 less 15 minutes is 11:55. The hour part of the offset is 0 here, so the minutes have
    // to carry the sign themselves.
    EXPECT_EQ(local_hour(utc(12, 10), LocalOffset{0, -15, 0}), 11) << "a negative offset carries its sign in every part";

    // Both updates share one context, so the check without the global has to run before the one
    // that sets it.
    vorn::TestAppContext cx;
    cx.update([](vorn::App& app) { EXPECT_EQ(local_hour(utc(4, 59), app), 4) << "UTC while the global is missing"; });
    cx.update([](vorn::App& app) {
        app.set_global(LocalOffset{1, 0, 0});
        EXPECT_EQ(local_hour(utc(4, 59), app), 5);
    });
}

TEST(Greeting, NamesTheFirstWordOnlyWhenThereIsOne)
{
    EXPECT_EQ(greeting_text(9, std::string("Ada Lovelace")), "Good morning, Ada");
    EXPECT_EQ(greeting_text(9, std::string("Ada")), "Good morning, Ada");
    EXPECT_EQ(greeting_text(9, std::string(" Ada")), "Good morning") << "a blank before the first word leaves no first part";
    EXPECT_EQ(greeting_text(9, std::string("")), "Good morning");
    EXPECT_EQ(greeting_text(13, std::nullopt), "Good afternoon");
}

TEST(Widths, PaddingAndColumnsTakeTheSmallerAtEachBoundary)
{
    struct Case {
        float width;
        float padding;  // at 16 px per rem
        int pinned;
        int rows;
    };
    for (auto const& c : {Case{500, 32, 1, 1}, Case{640, 32, 1, 1}, Case{641, 32, 1, 2}, Case{768, 32, 1, 2}, Case{769, 64, 1, 2},
                          Case{980, 64, 1, 2}, Case{981, 64, 2, 3}, Case{1024, 64, 2, 3}, Case{1025, 80, 2, 3}, Case{1440, 80, 2, 3},
                          Case{1441, 96, 2, 3}}) {
        // A boundary value belongs to the narrower step: 640 gives one column of rows and 641 two,
        // while the pinned cards stay at one column up to 980.
        EXPECT_FLOAT_EQ(side_padding(c.width, 16.0f), c.padding) << c.width;
        EXPECT_EQ(pinned_columns(c.width), c.pinned) << c.width;
        EXPECT_EQ(continue_columns(c.width), c.rows) << c.width;
    }
    EXPECT_FLOAT_EQ(side_padding(1200.0f, 20.0f), 80.0f) << "the third step is fixed pixels, not rems";
    // The widest step does follow the rem: 96 px at 16 px per rem is 6 rem, so 20 px per rem gives
    // 120.
    EXPECT_FLOAT_EQ(side_padding(2000.0f, 20.0f), 120.0f);
}

TEST(RelativeTime, BucketsFromJustNowToYears)
{
    auto const now = utc(12, 0);
    struct Case {
        std::int64_t seconds;
        char const* expected;
    };
    std::int64_t const day = 86'400;
    // Each unit is divided and rounded down: 27 days are 3 whole weeks, 364 days are 12 months of
    // 30 days, 800 days are 2 years of 365. A time in the future, here -3,600 seconds, reads as
    // just now.
    for (auto const& c : {Case{-3'600, "just now"}, Case{0, "just now"}, Case{59, "just now"}, Case{60, "1m ago"}, Case{3'599, "59m ago"},
                          Case{3'600, "1h ago"}, Case{86'399, "23h ago"}, Case{day, "1d ago"}, Case{6 * day + 86'399, "6d ago"},
                          Case{7 * day, "1w ago"}, Case{27 * day, "3w ago"}, Case{28 * day, "4w ago"}, Case{29 * day, "4w ago"},
                          Case{30 * day, "1mo ago"}, Case{364 * day, "12mo ago"}, Case{365 * day, "1y ago"}, Case{800 * day, "2y ago"}}) {
        EXPECT_EQ(relative_time(now - seconds(c.seconds), now), c.expected) << c.seconds;
    }
    EXPECT_EQ(relative_time(now - milliseconds(59'999), now), "just now") << "whole seconds, rounded down";
}

TEST(VisibleRows, OnlyTheRowsMeetingTheBandAndWhileUnplacedThoseThatCould)
{
    struct Case {
        std::size_t rows;
        std::optional<float> top;
        float view_top;
        float height;
        // Half open: the first row to build and the one after the last, so {1000, 1000} builds
        // none.
        RowSpan expected;
    };
    // Unplaced, the grid may begin anywhere from the content's top down: every row up to the band's
    // end could be in view.
    for (auto const& c : {Case{1000, std::nullopt, 0, 800, {0, 8}}, Case{1000, std::nullopt, 10'300, 800, {0, 111}},
                          Case{3, std::nullopt, 0, 800, {0, 3}}, Case{1000, 300.0f, 0, 0, {0, 1000}},
                          Case{1000, 300.0f, 0, 800, {0, 5}}, Case{1000, 300.0f, 10'300, 800, {100, 108}},
                          Case{1000, 300.0f, 200'000, 800, {1000, 1000}}, Case{3, 300.0f, 0, 800, {0, 3}}}) {
        // Rows are 100 px high. With the grid at 300 and the view from 10'300 to 11'100, the band
        // covers 10'000 to 10'800 of the grid, hence rows 100 to 107. Unplaced, the band's end at
        // 11'100 gives the first 111 rows. A view of no height builds all the rows, and a short
        // grid is cut at its row count.
        EXPECT_EQ(visible_rows(c.rows, 100.0f, c.top, c.view_top, c.height), c.expected) << c.view_top;
    }
}

}  // namespace
}  // namespace workspace::home
