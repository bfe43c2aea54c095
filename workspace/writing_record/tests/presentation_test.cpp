/*
 * Checks the text the writing record shows for given numbers, dates and pages, and the figures of
 * its summary. Most tests run a table of inputs and exact strings through one function, so a
 * change in wording, spacing or rounding fails on the case concerned. The summary tests build on
 * the same formatting: their sentences and values contain grouped counts and durations. Counts at
 * the 64-bit limit recur because sums and roundings are where they would wrap.
 */
#include <gtest/gtest.h>

#include <limits>

#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/presentation.h"
#include "workspace/writing_record/summary.h"

// How the writing record writes its figures: grouped counts, durations, clock times, page names
// and the composition of the words entered.
namespace workspace::writing_record {
namespace {

using api::writing_record::EntrySummary;
using view::summary::Share;
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

TEST(WritingRecordFigures, GroupsDigitsInThreesFromTheRight)
{
    struct Case {
        std::uint64_t count;
        std::string_view text;
    };
    // The cases sit on both sides of the first comma, and 1,234,567 shows that a leading group may
    // have a single digit.
    for (Case const& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{most, "18,446,744,073,709,551,615"}}) {
        EXPECT_EQ(figures::grouped(c.count), c.text);
    }
    // Three of the largest count together, as a record's total of its three sources can be.
    EXPECT_EQ(figures::grouped(static_cast<unsigned __int128>(most) * 3), "55,340,232,221,128,654,845");
    // The sum would pass the limit by four, so it stops at the largest count; 2 + 3 shows that
    // ordinary sums are left alone.
    EXPECT_EQ(figures::saturating_add(most - 1, 5), most);
    EXPECT_EQ(figures::saturating_add(2, 3), 5u);
}

TEST(WritingRecordPresentation, ActiveTimeRoundsToTheNearestMinute)
{
    struct Case {
        std::uint64_t seconds;
        std::string_view text;
    };
    // Half a minute rounds up: 89 seconds are 1 minute and 90 are 2. From 1 to 59 seconds the text
    // says less than a minute, even where rounding would give one. Rounding comes before the split
    // into hours, so 3,570 seconds, or 59.5 minutes, read as 1 hour and never as 60 minutes.
    for (Case const& c : {Case{0, "0 minutes"}, Case{1, "Less than 1 minute"}, Case{59, "Less than 1 minute"},
                          Case{60, "1 minute"}, Case{89, "1 minute"}, Case{90, "2 minutes"}, Case{3569, "59 minutes"},
                          Case{3570, "1 hour"}, Case{5370, "1h 30m"}, Case{7170, "2 hours"}, Case{3600000, "1,000 hours"},
                          // Rounding the largest count must not wrap it to nothing.
                          Case{most, "5,124,095,576,030,431 hours"}}) {
        EXPECT_EQ(presentation::active_time(c.seconds), c.text) << c.seconds;
    }
}

TEST(WritingRecordPresentation, ClockTimesUseTwelveHoursAndANarrowSpace)
{
    // Midnight and noon are the special cases, as hours 0 and 12 are both written as 12 and differ
    // in AM and PM only. The space before AM or PM is U+202F, a no-break space, while the one
    // before UTC is ordinary.
    EXPECT_EQ(presentation::utc_time(13, 7), "1:07\u202FPM UTC");
    EXPECT_EQ(presentation::utc_time(0, 5), "12:05\u202FAM UTC");
    EXPECT_EQ(presentation::utc_time(12, 0), "12:00\u202FPM UTC");
    EXPECT_EQ(presentation::utc_time(11, 59), "11:59\u202FAM UTC");
    EXPECT_EQ(presentation::clock_time(23, 10), "11:10\u202FPM");
}

TEST(WritingRecordPresentation, PageLabelsByTheKindOfPage)
{
    namespace page = api::writing_record::receipt_page;
    // Titles are trimmed at both ends, line breaks included, and one made of blanks alone counts
    // as no title, so no colon is left hanging.
    EXPECT_EQ(presentation::page_label(page::Existing{"a", 3, "  Draft \n"}), "Page 3: Draft");
    EXPECT_EQ(presentation::page_label(page::Existing{"a", 3, "   "}), "Page 3");
    EXPECT_EQ(presentation::page_label(page::Existing{"a", 3, std::nullopt}), "Page 3");
    EXPECT_EQ(presentation::page_label(page::Deleted{"a"}), "Deleted page");
    EXPECT_EQ(presentation::page_label(page::ProjectLevel{}), "Project-level operation");
    EXPECT_EQ(presentation::day_text(api::writing_record::Day(std::chrono::year(2026), std::chrono::March, std::chrono::day(5))),
              "Mar 5, 2026");
}

TEST(WritingRecordPresentation, TheChartsEndsCarryTheYearWhereMonthAndDayAloneWouldMislead)
{
    using api::writing_record::Day;
    using namespace std::chrono;
    struct Case {
        char const* name;
        Day first, last;
        std::pair<std::string, std::string> labels;
    } const cases[] = {
        {"within one year", Day(year(2026), March, day(5)), Day(year(2026), April, day(2)), {"Mar 5", "Apr 2"}},
        {"across a new year", Day(year(2025), December, day(31)), Day(year(2026), December, day(31)), {"Dec 31, 2025", "Dec 31, 2026"}},
        {"one day", Day(year(2026), December, day(31)), Day(year(2026), December, day(31)), {"Dec 31, 2026", "Dec 31, 2026"}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(presentation::end_day_texts(c.first, c.last), c.labels) << c.name;
    }
}

TEST(WritingRecordSummary, CompositionSharesAddUpToAHundred)
{
    // The summary lists pasted before Orlith, while the shares come out as typed, Orlith, pasted.
    // The third number is active time and has no part in the shares.
    struct Case {
        std::string_view name;
        EntrySummary summary;  // typed, pasted, active, Orlith, operations
        std::vector<Share> shares;
        std::string_view sentence;
    };
    // Three equal counts round to 33 each, 99 together, so the first of the tied sources gets the
    // missing point. With 1, 4 and 1 words the shares round to 17, 67 and 17, which make 101, and
    // the largest gives one up to become 66.
    Case const cases[] = {
        {"a third each: the first is corrected", {1, 1, 0, 1, 0}, {{"by hand", 34}, {"Orlith", 33}, {"pasted", 33}},
         "34% by hand, 33% Orlith, 33% pasted."},
        {"already a hundred", {610, 90, 0, 300, 0}, {{"by hand", 61}, {"Orlith", 30}, {"pasted", 9}},
         "61% by hand, 30% Orlith, 9% pasted."},
        {"a source without words is left out", {5, 0, 0, 5, 0}, {{"by hand", 50}, {"Orlith", 50}}, "50% by hand, 50% Orlith."},
        {"typed alone", {12, 0, 0, 0, 0}, {{"by hand", 100}}, "100% by hand."},
        {"the largest is corrected, not the first", {1, 1, 0, 4, 0}, {{"by hand", 17}, {"Orlith", 66}, {"pasted", 17}},
         "17% by hand, 66% Orlith, 17% pasted."},
        {"nothing entered", {0, 0, 60, 0, 0}, {}, ""},
        // Counts times 100, and the three together, pass 64 bits: the shares stay right.
        {"the largest counts", {most, most, 0, most, 0}, {{"by hand", 34}, {"Orlith", 33}, {"pasted", 33}},
         "34% by hand, 33% Orlith, 33% pasted."},
        {"a huge count beside a small one", {most, 0, 0, most / 3, 0}, {{"by hand", 75}, {"Orlith", 25}}, "75% by hand, 25% Orlith."},
    };
    for (Case const& c : cases) {
        // The shares and the sentence are compared separately, so a failure tells whether the
        // numbers or the wording went wrong.
        EXPECT_EQ(view::summary::composition(c.summary), c.shares) << c.name;
        EXPECT_EQ(view::summary::composition_sentence(c.summary), c.sentence) << c.name;
    }
    EXPECT_EQ(view::summary::entered_line({610, 90, 0, 300, 0}), "1,000 words entered.");
    EXPECT_EQ(view::summary::entered_line({0, 0, 0, 0, 0}), "0 words entered.");
    EXPECT_EQ(view::summary::entered_line({most, most, 0, most, 0}), "55,340,232,221,128,654,845 words entered.");
}

TEST(WritingRecordSummary, StatsCountActiveDaysAndNameTheScope)
{
    using api::writing_record::DailyActivity;
    api::writing_record::WritingRecord record;
    // The summary holds 1,000 operations while the days below hold one, so the expected value
    // shows that this figure is read from the summary and not added up from the days.
    record.summary.accepted_ai_operations = 1000;
    record.summary.active_seconds = 5370;
    record.current_saved_word_count = 1234;
    DailyActivity only_time;
    only_time.active_seconds = 30;
    DailyActivity only_operations;
    only_operations.accepted_ai_operations = 1;
    DailyActivity nothing;
    // Time alone or one accepted operation alone makes a day active; the day with nothing in it is
    // listed but not counted, which gives 2 out of 3.
    record.daily = {only_time, nothing, only_operations};
    auto stats = view::summary::stats(record);
    EXPECT_EQ(stats[0], (view::summary::Stat{"Active days", "2 days"}));
    EXPECT_EQ(stats[1], (view::summary::Stat{"AI operations", "1,000"}));
    EXPECT_EQ(stats[2], (view::summary::Stat{"Active time", "1h 30m"}));
    EXPECT_EQ(stats[3], (view::summary::Stat{"Current saved manuscript", "1,234 words"}));
    record.daily = {only_time};
    // Having a page set is what turns the label from manuscript to page. The single remaining day
    // checks the singular form as well.
    record.page = api::writing_record::RecordPage{"g", 1, "One"};
    stats = view::summary::stats(record);
    EXPECT_EQ(stats[0].value, "1 day");
    EXPECT_EQ(stats[3].label, "Current saved page");
}

}  // namespace
}  // namespace workspace::writing_record
