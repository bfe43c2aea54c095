// Writing and reading the recently-used list's times.

#include "vorn_linux/recent/recent_time.h"

#include <fmt/format.h>

namespace vorn_linux {

using namespace std::chrono;

std::string recent_time_stamp(system_clock::time_point when)
{
    // Floor rounds towards the past, so a time before 1970 still splits into a day and a
    // non-negative time of day: one microsecond before the epoch becomes 1969-12-31 and
    // 23:59:59.999999.
    auto const micro = floor<microseconds>(when);
    auto const day = floor<days>(micro);
    year_month_day const date(day);
    hh_mm_ss const time(micro - day);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count());
}

// "2024-05-01T10:00:00Z", with or without fractions of a second, "Z" or an offset.
std::optional<RecentTime> parse_recent_time(std::string_view text)
{
    // Reads exactly that many decimal digits at a fixed position, or nothing when the text ends
    // first or holds another character, so a sign or a space is refused.
    auto number = [&](std::size_t at, std::size_t digits) -> std::optional<int> {
        if (text.size() < at + digits) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    auto const y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2),
               s = number(17, 2);
    // The number checks come first: a value in `s` proves the text has at least 19 characters, so
    // the indexing after them stays inside it. Second 60 is let through for leap seconds and rolls
    // into the next minute.
    if (!y || !mo || !d || !h || !mi || !s || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':' || *h > 23 || *mi > 59 || *s > 60) {
        return std::nullopt;
    }
    year_month_day const date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    if (!date.ok()) {
        return std::nullopt;
    }
    RecentTime time = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        long long fraction = 0;
        int scale = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Digits past the sixth are consumed but dropped; the loop below pads shorter
            // fractions, so ".5" becomes 500000 microseconds.
            if (scale < 6) {
                fraction = fraction * 10 + (text[at] - '0');
                ++scale;
            }
        }
        for (; scale < 6; ++scale) {
            fraction *= 10;
        }
        time += microseconds(fraction);
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        auto const oh = number(at + 1, 2);
        // Takes both +01:00 and +0100.
        auto const om = text.size() > at + 3 && text[at + 3] == ':' ? number(at + 4, 2) : number(at + 3, 2);
        if (!oh || !om) {
            return std::nullopt;
        }
        auto const offset = hours(*oh) + minutes(*om);
        // A plus offset is ahead of UTC and is subtracted: 05:00 at +06:00 is 23:00 the day
        // before.
        time += text[at] == '+' ? -offset : offset;
    }
    return time;
}

// The latest of an entry's times; entries without one count as the oldest.
RecentTime last_use(xml::Element const& bookmark)
{
    RecentTime latest = RecentTime::min();
    for (auto const* name : {"added", "modified", "visited"}) {
        if (auto const* attribute = bookmark.attribute(name)) {
            // A time that cannot be read counts like a missing one.
            latest = std::max(latest, parse_recent_time(attribute->value).value_or(RecentTime::min()));
        }
    }
    return latest;
}

}  // namespace vorn_linux
