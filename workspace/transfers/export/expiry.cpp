// How the export dialog writes an expiry.

#include "workspace/transfers/export/expiry.h"

#include <fmt/format.h>

namespace workspace::transfers::export_ {

// The offset is added before the date is split off, so the day can change: 23:30 UTC at an offset
// of one hour is 12:30:00 AM on the next day.
std::string expiry_text(util::DateTime const& when, std::chrono::seconds offset)
{
    using namespace std::chrono;
    auto const local = when.seconds + offset;
    // `floor` keeps the time of day non-negative even before 1970, where truncation would round
    // up.
    auto const day = floor<days>(local);
    year_month_day const date(day);
    hh_mm_ss const time(local - day);
    auto const hour = time.hours().count();
    // Hours 0 and 12 are both written as 12, and 13 becomes 1.
    auto const twelve = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}/{}/{}, {}:{:02}:{:02}\u202f{}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), twelve, time.minutes().count(),
                       time.seconds().count(), hour < 12 ? "AM" : "PM");
}

}  // namespace workspace::transfers::export_
