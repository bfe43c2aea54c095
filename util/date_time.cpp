// Reading and writing RFC 3339 dates and times.

#include "util/date_time.h"

#include <fmt/format.h>

namespace util {

namespace {

using namespace std::chrono;

// Converts between RFC 3339 text and a UTC instant stored with its offset. Writing adds the offset
// to get the local clock, and reading subtracts it again, while the nanoseconds travel separately,
// as an offset never changes them. The number of fraction digits is not kept: ".25" is written
// back as ".250". Failures come back as a message, and digits checks its own bounds so that the
// parser can call it at any position.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::expected<std::string, std::string> format_rfc3339(DateTime const& time)
{
    if (time.offset % minutes(1) != seconds(0)) {
        return std::unexpected("an offset with seconds cannot be written in RFC 3339");
    }
    sys_seconds const local = time.seconds + time.offset;
    // floor rounds towards the past, so the time of day stays non-negative before 1970 as well.
    auto const day = floor<days>(local);
    year_month_day const date(day);
    int const year = static_cast<int>(date.year());
    // The local year counts, not the UTC one: 9999-12-31T23:30:00Z at offset +01:00 falls in year
    // 10000 and fails.
    if (year < 0 || year > 9999) {
        return std::unexpected(fmt::format("the year {} cannot be written in RFC 3339", year));
    }
    hh_mm_ss const clock(local - day);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, static_cast<unsigned>(date.month()),
                                   static_cast<unsigned>(date.day()), clock.hours().count(),
                                   clock.minutes().count(), clock.seconds().count());
    if (time.nanosecond != 0) {
        // Three, six or nine digits, whichever keeps the fraction exact.
        if (time.nanosecond % 1'000'000 == 0) {
            text += fmt::format(".{:03}", time.nanosecond / 1'000'000);
        } else if (time.nanosecond % 1'000 == 0) {
            // 1'500'000 ns becomes ".001500".
            text += fmt::format(".{:06}", time.nanosecond / 1'000);
        } else {
            text += fmt::format(".{:09}", time.nanosecond);
        }
    }
    if (time.offset == seconds(0)) {
        text += 'Z';
    } else {
        auto const total = duration_cast<minutes>(time.offset).count();
        // The sign is split off first, so that -330 minutes gives "-05:30" and not two signed
        // parts.
        auto const magnitude = total < 0 ? -total : total;
        text += fmt::format("{}{:02}:{:02}", total < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
    return text;
}

std::expected<DateTime, std::string> parse_rfc3339(std::string_view text)
{
    auto invalid = [&] { return std::unexpected(fmt::format("\"{}\" is not an RFC 3339 date-time", text)); };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test precedes the direct indexing. 20 is the 19 characters up to the seconds plus
    // at least one more, so text[19] below exists too.
    if (!digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !digits(text, 5, 2, mo) || text[7] != '-' ||
        !digits(text, 8, 2, d) || (text[10] != 'T' && text[10] != 't') || !digits(text, 11, 2, h) ||
        text[13] != ':' || !digits(text, 14, 2, mi) || text[16] != ':' || !digits(text, 17, 2, s)) {
        return invalid();
    }
    year_month_day const date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() knows month lengths and leap years, so 2023-02-29 fails. A leap second written as 60 is
    // refused.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return invalid();
    }
    std::size_t at = 19;
    std::uint32_t nanosecond = 0;
    if (text[at] == '.') {
        ++at;
        std::size_t const start = at;
        // The first digit is worth 100'000'000 ns, so ".25" adds 200'000'000 and 50'000'000. After
        // nine digits scale is 0, and further digits are accepted but add nothing.
        std::uint32_t scale = 100'000'000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            nanosecond += static_cast<std::uint32_t>(text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) {
            return invalid();
        }
    }
    seconds offset{0};
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh = 0, om = 0;
        if (!digits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !digits(text, at + 4, 2, om) || oh > 23 || om > 59) {
            return invalid();
        }
        offset = hours(oh) + minutes(om);
        if (text[at] == '-') {
            offset = -offset;
        }
        // Skips the sign and "hh:mm"; anything left after that fails the end test below.
        at += 6;
    } else {
        return invalid();
    }
    if (at != text.size()) {
        return invalid();
    }
    sys_seconds const local = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
    // 11:30 at +02:00 is stored as 09:30 UTC with an offset of 7200 seconds.
    return DateTime{local - offset, nanosecond, offset};
}

}  // namespace util
