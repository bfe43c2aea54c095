// RFC 3339 dates and times.

#include <gtest/gtest.h>

#include "util/date_time.h"

namespace util {
namespace {

DateTime utc(std::int64_t unix_seconds, std::uint32_t nanosecond = 0)
{
    // The empty last member is a zero offset, which is written as "Z".
    return DateTime{std::chrono::sys_seconds(std::chrono::seconds(unix_seconds)), nanosecond, {}};
}

TEST(Rfc3339, WritesAndReadsBack)
{
    using std::chrono::hours;
    using std::chrono::minutes;
    struct Case {
        DateTime time;
        char const* text;
    };
    // `seconds` counts in UTC and the offset changes only the text: 03:04:05 is written as
    // 05:04:05 at +02:00, and at -05:30 as 21:34:05 of the day before. The fraction takes three,
    // six or nine digits, as many as the nanoseconds need.
    Case const cases[] = {
        {utc(0), "1970-01-01T00:00:00Z"},
        {utc(1'704'164'645, 500'000'000), "2024-01-02T03:04:05.500Z"},
        {utc(1'704'164'645, 123'456'000), "2024-01-02T03:04:05.123456Z"},
        {utc(1'704'164'645, 1), "2024-01-02T03:04:05.000000001Z"},
        {DateTime{utc(1'704'164'645).seconds, 0, hours(2)}, "2024-01-02T05:04:05+02:00"},
        {DateTime{utc(1'704'164'645).seconds, 0, -(hours(5) + minutes(30))}, "2024-01-01T21:34:05-05:30"},
        {utc(253'402'300'799), "9999-12-31T23:59:59Z"},
        {utc(-62'167'219'200), "0000-01-01T00:00:00Z"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(format_rfc3339(c.time).value(), c.text);
        EXPECT_EQ(parse_rfc3339(c.text).value(), c.time) << c.text;
    }
    // Lower-case "t" and "z" are read too, though never written in the cases above.
    EXPECT_EQ(parse_rfc3339("2024-01-02t03:04:05z").value(), utc(1'704'164'645));
    // Each text breaks one rule, in order: the "T", the offset, the day of the month, the hour,
    // the digits after the point, the colon in the offset, nothing after the end, and a four-digit
    // year.
    for (char const* bad : {"2024-01-02 03:04:05Z", "2024-01-02T03:04:05", "2024-02-30T00:00:00Z",
                            "2024-01-02T24:00:00Z", "2024-01-02T03:04:05.Z", "2024-01-02T03:04:05+0200",
                            "2024-01-02T03:04:05Z ", "24-01-02T03:04:05Z"}) {
        EXPECT_FALSE(parse_rfc3339(bad)) << bad;
    }
    // One second beyond either end of the years 0000 to 9999 has no four-digit year to write.
    EXPECT_FALSE(format_rfc3339(utc(253'402'300'800)));
    EXPECT_FALSE(format_rfc3339(utc(-62'167'219'201)));
    // The text gives offsets in hours and minutes, so one of 30 seconds cannot be written.
    EXPECT_FALSE(format_rfc3339(DateTime{utc(0).seconds, 0, std::chrono::seconds(30)}));
}

TEST(Rfc3339, TheSameInstantInTwoOffsetsIsTheSameMomentButNotEqual)
{
    auto const zulu = parse_rfc3339("2024-01-02T03:04:05.5Z").value();
    auto const east = parse_rfc3339("2024-01-02T05:04:05.5+02:00").value();
    EXPECT_TRUE(same_instant(zulu, east));
    // Equality compares the offset as well as the instant, so code that asks only about the moment
    // needs `same_instant`.
    EXPECT_NE(zulu, east);
    EXPECT_FALSE(same_instant(zulu, parse_rfc3339("2024-01-02T03:04:05.25Z").value()));
}

}  // namespace
}  // namespace util
