#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/writing_record.h"
#include "vorn/geometry/color.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class Window;
}  // namespace vorn

// The growth chart's series and geometry: every UTC day of the listed range with the words of
// the day and the running sums, and where each of them is drawn in the plot box.
namespace workspace::writing_record::growth {

struct GrowthPoint {
    std::uint64_t typed_words = 0;
    std::uint64_t pasted_words = 0;
    std::uint64_t active_seconds = 0;
    std::uint64_t ai_entered_words = 0;
    std::uint64_t accepted_ai_operations = 0;
    // From the series' first day up to this one; held at the largest count rather than wrapping.
    std::uint64_t total_so_far = 0;
    std::uint64_t typed_so_far = 0;
    api::writing_record::Day day;
    friend bool operator==(GrowthPoint const&, GrowthPoint const&) = default;
};

// At most 366 days, ending on the latest listed day; for equal days the first in the reply counts.
std::vector<GrowthPoint> growth(std::vector<api::writing_record::DailyActivity> const& daily);

// 1, 2 or 5 times a power of ten, the smallest at or above the last running total (1 for none).
std::uint64_t scale_top(std::vector<GrowthPoint> const& series);

// The day the keys and the accessibility value act on: the inspected one, else the selected
// day, else the last with words, else the last.
std::size_t current_day(std::vector<GrowthPoint> const& series, std::optional<std::size_t> inspected,
                        std::optional<api::writing_record::Day> selected);

// The day under a pointer at `x`, when the plot's bounds are known and `x` lies within them.
std::optional<std::size_t> day_at(std::optional<vorn::Bounds<vorn::Pixels>> plot, float x, std::size_t count);

// The plot box's height and where its values and days lie in it.
inline constexpr float plot_height = 176.0f;
float y_of(std::uint64_t value, std::uint64_t top);
float x_of(std::size_t index, std::size_t count, float width);
// The tooltip's left side: its centre on the day, held inside the plot.
inline constexpr float tooltip_width = 236.0f;
float tooltip_left(std::size_t index, std::size_t count, float width);

// Where the end labels go: the total's top, and the typed label's top when it is drawn at all.
struct EndLabels {
    float total_top = 0.0f;
    std::optional<float> typed_top;
    friend bool operator==(EndLabels const&, EndLabels const&) = default;
};
EndLabels end_labels(GrowthPoint const& last, std::uint64_t top);

// "Mar 5, 2026: 12 words entered in total; ..." for one point.
std::string day_sentence(GrowthPoint const& point);

struct Paint {
    vorn::Hsla fill;
    vorn::Hsla total;
    vorn::Hsla typed;
};
// The area under the total, then the total line, then the typed line, inside `bounds`.
void paint_growth(vorn::Bounds<vorn::Pixels> bounds, std::vector<GrowthPoint> const& series, std::uint64_t top,
                  Paint const& paint, vorn::Window& window);

}  // namespace workspace::writing_record::growth
