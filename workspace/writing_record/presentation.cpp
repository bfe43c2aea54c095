// How the writing record writes times, days and pages.

#include "workspace/writing_record/presentation.h"

#include <array>

#include <fmt/format.h>

#include "theme/theme.h"
#include "util/utf8.h"
#include "workspace/writing_record/figures.h"

namespace workspace::writing_record::presentation {

namespace {

constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// chrono numbers months from 1 and the array starts at 0, so one is taken off: March is 3 and
// reads entry 2, "Mar". The index is not checked, so the day must hold a month from 1 to 12.
std::string_view month_of(api::writing_record::Day day) { return months[static_cast<unsigned>(day.month()) - 1]; }

}  // namespace

// The plural is made by adding "s" alone, so the noun passed in must be singular and form its
// plural that way. Zero takes the plural: "0 words", "1 word", "2 words".
std::string counted(std::uint64_t count, std::string_view noun)
{
    return fmt::format("{} {}{}", figures::grouped(count), noun, count == 1 ? "" : "s");
}

std::string active_time(std::uint64_t seconds)
{
    if (seconds == 0) {
        return "0 minutes";
    }
    if (seconds < 60) {
        return "Less than 1 minute";
    }
    // Rounded to the nearest minute, halves up; widened first so that the largest count rounds
    // instead of wrapping to nothing.
    unsigned __int128 const rounded = static_cast<unsigned __int128>(seconds) + 30;
    // Both parts come from the same rounded total, so a minute that rounds up to 60 carries into
    // the hour. 3,569 seconds become 3,599 and give "59 minutes"; 3,570 become 3,600 and give "1
    // hour"; 5,400 give "1h 30m".
    auto const hours = static_cast<std::uint64_t>(rounded / 3600);
    auto const minutes = static_cast<std::uint64_t>((rounded / 60) % 60);
    if (hours == 0) {
        return counted(minutes, "minute");
    }
    if (minutes > 0) {
        return fmt::format("{}h {}m", hours, minutes);
    }
    return counted(hours, "hour");
}

std::string clock_time(unsigned hour, unsigned minute)
{
    // Hours 0 and 12 both leave no remainder and are shown as 12: hour 0 is 12 AM, 12 is 12 PM and
    // 13 is 1 PM.
    unsigned const shown = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}:{:02}\u202F{}", shown, minute, hour < 12 ? "AM" : "PM");
}

std::string utc_time(unsigned hour, unsigned minute) { return fmt::format("{} UTC", clock_time(hour, minute)); }

std::string page_label(api::writing_record::ReceiptPage const& page)
{
    namespace receipt_page = api::writing_record::receipt_page;
    if (std::holds_alternative<receipt_page::Deleted>(page)) {
        return "Deleted page";
    }
    auto const* existing = std::get_if<receipt_page::Existing>(&page);
    if (!existing) {
        return "Project-level operation";
    }
    // A missing title and one of nothing but white space both end up empty here, so the label
    // falls back to the number and never trails off after its colon.
    std::string_view const title = existing->title ? util::utf8::trim_white_space(*existing->title) : std::string_view();
    if (title.empty()) {
        return fmt::format("Page {}", existing->page_number);
    }
    return fmt::format("Page {}: {}", existing->page_number, title);
}

std::string day_text(api::writing_record::Day day)
{
    return fmt::format("{} {}, {}", month_of(day), static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
}

std::string short_day_text(api::writing_record::Day day)
{
    return fmt::format("{} {}", month_of(day), static_cast<unsigned>(day.day()));
}

std::pair<std::string, std::string> end_day_texts(api::writing_record::Day first, api::writing_record::Day last)
{
    if (first.year() != last.year() || first == last) {
        return {day_text(first), day_text(last)};
    }
    return {short_day_text(first), short_day_text(last)};
}

api::writing_record::Day utc_day(util::DateTime const& instant)
{
    // Rounds down rather than towards zero, so an instant one second before the start of 1970
    // falls on Dec 31, 1969.
    return api::writing_record::Day(std::chrono::floor<std::chrono::days>(instant.seconds));
}

namespace {

std::pair<unsigned, unsigned> hour_minute(util::DateTime const& instant)
{
    // Taking away the start of the same UTC day leaves less than 24 hours, which keeps the hour
    // within 0 to 23 and the minute within 0 to 59. 47,220 seconds are 787 minutes, so 13 and 7,
    // "1:07 PM". Seconds are dropped, not rounded, so 23:59:59 stays on its own day.
    auto const since_midnight = instant.seconds - std::chrono::floor<std::chrono::days>(instant.seconds);
    auto const minutes = std::chrono::duration_cast<std::chrono::minutes>(since_midnight).count();
    return {static_cast<unsigned>(minutes / 60), static_cast<unsigned>(minutes % 60)};
}

}  // namespace

// The hour is in UTC although the text does not say so; `receipt_utc_time` writes the same clock
// with the zone.
std::string receipt_clock(util::DateTime const& instant)
{
    auto const [hour, minute] = hour_minute(instant);
    return clock_time(hour, minute);
}

std::string receipt_utc_time(util::DateTime const& instant)
{
    auto const [hour, minute] = hour_minute(instant);
    return utc_time(hour, minute);
}

Colors colors(theme::Theme const& theme)
{
    theme::Palette const& p = theme.palette();
    return Colors{
        .text = p.text,
        .secondary_text = p.text_secondary,
        .muted_text = p.text_muted,
        .faint_text = p.placeholder,
        .accent = p.accent,
        .divider = p.border,
        .marker = p.control,
        .focus_ring = p.selected,
        .chart_fill = p.accent,
        .surface = p.surface,
        .track = p.surface_secondary,
        .tooltip_background = p.tooltip_background,
        .tooltip_text = p.tooltip_text,
        .row_highlight = p.row_hover,
    };
}

}  // namespace workspace::writing_record::presentation
