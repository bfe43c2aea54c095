// What Vael remembers as one timeline.

#include "workspace/settings/vael/remembered.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "util/utf8.h"

namespace workspace::settings::vael::remembered {

namespace {

// Merges the story notes and the asked notes into one timeline and words its labels. by_day wraps
// both lists in rows of pointers, sorts them newest first and cuts them into calendar days at the
// given offset, so both lists must outlive the days it returns. The day and clock labels expect
// that same offset to have been used for the date, for today and for the time.
constexpr std::array<std::string_view, 7> weekdays{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> months{"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};

// Later instants first; the offset a time was written in does not count.
bool newer(util::DateTime const& a, util::DateTime const& b)
{
    // Equal instants are newer neither way, which leaves their order to the stable sort in by_day.
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanosecond > b.nanosecond;
}

}  // namespace

util::DateTime const& Remembered::time() const
{
    // The return type is spelled out so that the visitor hands back a reference into the note; a
    // plain lambda would return a copy and leave the reference dangling.
    return std::visit([](auto const* note) -> util::DateTime const& { return note->updated_at; }, note);
}

std::string const& Remembered::id() const
{
    return std::visit([](auto const* note) -> std::string const& { return note->id; }, note);
}

std::chrono::sys_days local_date(util::DateTime const& time, std::chrono::seconds offset)
{
    // floor rounds towards the past, so times before 1970 also land on the right day. 02:00 UTC on
    // March 2 at an offset of -5 hours is 21:00 on March 1.
    return std::chrono::floor<std::chrono::days>(time.seconds + offset);
}

std::vector<Day> by_day(std::span<StoryNote const> learned, std::span<Memory const> asked, std::chrono::seconds offset)
{
    std::vector<Remembered> rows;
    rows.reserve(learned.size() + asked.size());
    for (auto const& note : learned) {
        rows.push_back({&note});
    }
    for (auto const& note : asked) {
        rows.push_back({&note});
    }
    // Stable, because the story notes were pushed first and must stay ahead of asked notes of the
    // same instant.
    std::ranges::stable_sort(rows, [](Remembered const& a, Remembered const& b) { return newer(a.time(), b.time()); });

    std::vector<Day> days;
    for (auto const& row : rows) {
        auto const date = local_date(row.time(), offset);
        // Rows come newest first, so a row's day, when made already, is the last one.
        auto found = std::find_if(days.rbegin(), days.rend(), [&](Day const& day) { return day.date == date; });
        if (found != days.rend()) {
            found->rows.push_back(row);
        } else {
            days.push_back(Day{date, {row}});
        }
    }
    return days;
}

std::string_view story_title(StoryNote const& note)
{
    return note.project_title.empty() ? std::string_view("Untitled project") : std::string_view(note.project_title);
}

std::vector<Story> stories(std::span<StoryNote const> learned)
{
    std::vector<Story> found;
    for (auto const& note : learned) {
        // Matched by project id, so two projects with the same title stay two stories. A project's
        // title is taken from its first note.
        if (std::ranges::find(found, note.project_id, &Story::project_id) == found.end()) {
            found.push_back({note.project_id, std::string(story_title(note))});
        }
    }
    return found;
}

std::string day_label(std::chrono::sys_days day, std::chrono::sys_days today)
{
    if (day == today) {
        return "Today";
    }
    if (day == today - std::chrono::days(1)) {
        return "Yesterday";
    }
    std::chrono::year_month_day const date(day);
    std::chrono::weekday const weekday(day);
    // c_encoding counts from Sunday as 0, while months count from 1, hence the subtraction. March
    // 2, 2026 has weekday 1 and month 3, giving "Monday, March 2".
    std::string label = fmt::format("{}, {} {}", weekdays[weekday.c_encoding()], months[static_cast<unsigned>(date.month()) - 1],
                                    static_cast<unsigned>(date.day()));
    if (date.year() != std::chrono::year_month_day(today).year()) {
        label = fmt::format("{}, {}", label, static_cast<int>(date.year()));
    }
    return label;
}

std::string time_label(util::DateTime const& time, std::chrono::seconds offset)
{
    auto const local = time.seconds + offset;
    // Taking away the floored day leaves the time since local midnight, from 0 up to just under 24
    // hours, also for times before 1970.
    std::chrono::hh_mm_ss const clock(local - std::chrono::floor<std::chrono::days>(local));
    int const hour = static_cast<int>(clock.hours().count());
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    int const shown = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}:{:02}\u202f{}", shown, clock.minutes().count(), hour < 12 ? "AM" : "PM");
}

std::vector<std::string> story_tags(StoryNote const& note)
{
    std::vector<std::string> tags;
    if (note.kind == realtime::vael::reading::StoryNoteKind::Thread) {
        tags.emplace_back("Open thread");
    }
    if (note.page_number) {
        std::string_view const title = util::utf8::trim_white_space(note.page_title);
        // A blank title or "Untitled" would add nothing to the number, so the tag is then just
        // "Page 3".
        tags.push_back(title.empty() || title == "Untitled" ? fmt::format("Page {}", *note.page_number)
                                                            : fmt::format("Page {} · {}", *note.page_number, title));
    }
    return tags;
}

}  // namespace workspace::settings::vael::remembered
