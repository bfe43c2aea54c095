// The three facts about the page under the options.

#include "workspace/page_options/facts.h"

#include <fmt/format.h>

#include "vorn/app/app.h"
#include "workspace/home/local_offset.h"
#include "workspace/writing_view/header.h"

namespace workspace::page_options::facts {

namespace {

// "1 hour ago" below twice the unit, else "5 hours ago".
std::string ago(long long elapsed, long long unit, std::string_view name)
{
    // Expects `elapsed` to be at least `unit`, which the order of the tests in `age` ensures. For
    // minutes, 119 seconds give "1 minute ago" and 179 give "2 minutes ago", as the division drops
    // the rest.
    if (elapsed < 2 * unit) {
        return fmt::format("1 {} ago", name);
    }
    return fmt::format("{} {}s ago", elapsed / unit, name);
}

}  // namespace

std::string word_count(std::uint64_t words)
{
    return fmt::format("Word count: {}", std::string_view(writing_view::header::word_count(words)));
}

std::string edited_by(std::string_view name) { return fmt::format("Last edited by {}", name.empty() ? "Unknown" : name); }

std::string age(std::chrono::system_clock::time_point now, util::DateTime const& edited_at, std::chrono::seconds offset)
{
    constexpr long long minute = 60;
    constexpr long long hour = 3'600;
    constexpr long long day = 86'400;
    constexpr long long week = 604'800;
    // Both sides are whole seconds in UTC, so the offset plays no part in the elapsed time. A
    // future edit gives a negative number, which the first test catches.
    long long const elapsed = (std::chrono::floor<std::chrono::seconds>(now) - edited_at.seconds).count();
    if (elapsed < minute) {
        return "just now";
    }
    // The tests must run from the smallest unit up: 3,599 seconds read "59 minutes ago" and 3,600
    // read "1 hour ago".
    if (elapsed < hour) {
        return ago(elapsed, minute, "minute");
    }
    if (elapsed < day) {
        return ago(elapsed, hour, "hour");
    }
    if (elapsed < week) {
        return ago(elapsed, day, "day");
    }
    // The offset is added before rounding down to the day, because it can change the date: an edit
    // at 23:30 UTC on 5 March, shown at an offset of one hour, reads as 6 March.
    std::chrono::year_month_day const date{std::chrono::floor<std::chrono::days>(edited_at.seconds + offset)};
    return fmt::format("{}/{}/{}", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()));
}

std::chrono::seconds local_offset(vorn::App const& app)
{
    auto const* offset = app.try_global<home::LocalOffset>();
    return offset ? offset->total() : std::chrono::seconds(0);
}

}  // namespace workspace::page_options::facts
