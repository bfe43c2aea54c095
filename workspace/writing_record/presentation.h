#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "api/writing_receipts.h"
#include "api/writing_record.h"
#include "theme/type_scale.h"
#include "vorn/geometry/color.h"

namespace theme {
struct Theme;
}  // namespace theme

// How every part of the writing record writes durations, times, days and pages, and the colours
// and text styles it draws with, so that the summary, the chart and the log read alike.
namespace workspace::writing_record::presentation {

// "0 minutes", "Less than 1 minute", "2 minutes", "1h 30m", "3 hours": to the nearest minute.
std::string active_time(std::uint64_t seconds);
// The clock on twelve hours, "1:07 PM" (a narrow no-break space before the half of the day).
std::string clock_time(unsigned hour, unsigned minute);
// `clock_time` followed by " UTC".
std::string utc_time(unsigned hour, unsigned minute);
// "Page 3: Draft", "Page 3", "Deleted page" or "Project-level operation".
std::string page_label(api::writing_record::ReceiptPage const& page);

// "Mar 5, 2026".
std::string day_text(api::writing_record::Day day);
// "Mar 5".
std::string short_day_text(api::writing_record::Day day);
// The chart's end labels: "Mar 5" and "Apr 2" within one year; with their years when the ends lie
// in different years, or are the same day, where the month and day alone would read as one date.
std::pair<std::string, std::string> end_day_texts(api::writing_record::Day first, api::writing_record::Day last);
// "3 operations", "1 operation": `figures::grouped` of the count and the noun, plural unless 1.
std::string counted(std::uint64_t count, std::string_view noun);

// The UTC day and the clock time of an instant.
api::writing_record::Day utc_day(util::DateTime const& instant);
std::string receipt_clock(util::DateTime const& instant);
std::string receipt_utc_time(util::DateTime const& instant);

// The colours of the writing record by role, taken from the active palette in one place.
struct Colors {
    vorn::Hsla text;
    vorn::Hsla secondary_text;
    vorn::Hsla muted_text;
    vorn::Hsla faint_text;
    vorn::Hsla accent;
    vorn::Hsla divider;
    vorn::Hsla marker;
    vorn::Hsla focus_ring;
    vorn::Hsla chart_fill;
    vorn::Hsla surface;
    vorn::Hsla track;
    vorn::Hsla tooltip_background;
    vorn::Hsla tooltip_text;
    vorn::Hsla row_highlight;
};
Colors colors(theme::Theme const& theme);

// The five text styles, named by their pixel size and line height at the 16-pixel rem; each use
// gives its own weight.
namespace style {
inline constexpr theme::TypeStyle s12_16{0.75f, 500.0f, 1.3334f, 0.01f, theme::Face::Sans};
inline constexpr theme::TypeStyle s13_18{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};
inline constexpr theme::TypeStyle s14_20{0.875f, 400.0f, 1.4286f, -0.004f, theme::Face::Sans};
inline constexpr theme::TypeStyle s14_18{0.875f, 500.0f, 1.2858f, -0.004f, theme::Face::Sans};
inline constexpr theme::TypeStyle s16_22{1.0f, 500.0f, 1.375f, -0.008f, theme::Face::Sans};

constexpr theme::TypeStyle weighted(theme::TypeStyle style, float weight)
{
    style.weight = weight;
    return style;
}
}  // namespace style

}  // namespace workspace::writing_record::presentation
