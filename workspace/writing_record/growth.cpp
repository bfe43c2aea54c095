// The growth chart's series and geometry.

#include "workspace/writing_record/growth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "util/log.h"
#include "vorn/scene/path_builder.h"
#include "vorn/window/window.h"
#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/presentation.h"
#include "workspace/writing_record/summary.h"

namespace workspace::writing_record::growth {

namespace {

using api::writing_record::DailyActivity;
using api::writing_record::Day;
using std::chrono::days;
using std::chrono::sys_days;

// The space kept free above the highest value. With value_height it adds up to 176, the
// plot_height of the header, which puts zero exactly on the bottom edge; the three have to change
// together.
constexpr float top_inset = 6.0f;
constexpr float value_height = 170.0f;

}  // namespace

// Picks the range of days and then walks the calendar rather than the entries, so a day the reply
// leaves out still gets a point, with no words and the running sums of the day before.
std::vector<GrowthPoint> growth(std::vector<DailyActivity> const& daily)
{
    std::vector<GrowthPoint> series;
    if (daily.empty()) {
        return series;
    }
    std::vector<DailyActivity const*> sorted;
    sorted.reserve(daily.size());
    for (auto const& day : daily) {
        sorted.push_back(&day);
    }
    // The stable sort keeps entries of one day in reply order, which is what makes the first of
    // them count.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto const* a, auto const* b) { return sys_days(a->day) < sys_days(b->day); });
    sys_days const earliest = sorted.front()->day;
    sys_days const latest = sorted.back()->day;
    // A span of 365 days still gives 366 points and is kept whole. With 400 days between the ends
    // the series starts 365 days before the latest.
    sys_days const first = (latest - earliest).count() < 366 ? earliest : latest - days(365);

    // The sorted entries are walked once beside the days: the first entry of a day counts, later
    // ones of that day and those before the series' start are passed over.
    auto next = std::lower_bound(sorted.begin(), sorted.end(), first, [](auto const* entry, sys_days d) { return sys_days(entry->day) < d; });
    // The sums start at the series' first day: words of older entries that were passed over are
    // not part of them.
    std::uint64_t total = 0;
    std::uint64_t typed = 0;
    series.reserve(static_cast<std::size_t>((latest - first).count()) + 1);
    for (sys_days d = first; d <= latest; d += days(1)) {
        GrowthPoint point;
        point.day = Day(d);
        if (next != sorted.end() && sys_days((*next)->day) == d) {
            DailyActivity const& entry = **next;
            point.typed_words = entry.typed_words;
            point.pasted_words = entry.pasted_words;
            point.active_seconds = entry.active_seconds;
            point.ai_entered_words = entry.ai_entered_words;
            point.accepted_ai_operations = entry.accepted_ai_operations;
            while (next != sorted.end() && sys_days((*next)->day) == d) {
                ++next;
            }
        }
        total = figures::saturating_add(
            total, figures::saturating_add(point.typed_words, figures::saturating_add(point.pasted_words, point.ai_entered_words)));
        typed = figures::saturating_add(typed, point.typed_words);
        point.total_so_far = total;
        point.typed_so_far = typed;
        series.push_back(point);
    }
    return series;
}

std::uint64_t scale_top(std::vector<GrowthPoint> const& series)
{
    // The running total never falls from one point to the next, so the last one is also the
    // highest.
    std::uint64_t const v = series.empty() ? 0 : series.back().total_so_far;
    if (v == 0) {
        return 1;
    }
    // Ends at the largest power of ten not above v: 10 for 37. Comparing with v / 10 instead of 10
    // * p with v keeps the product within 64 bits.
    std::uint64_t p = 1;
    while (p <= v / 10) {
        p *= 10;
    }
    // An exact power of ten is its own top, so 100 stays 100 rather than becoming 200.
    if (p == v) {
        return p;
    }
    // Checked in 128 bits: near the largest count 10p no longer fits.
    unsigned __int128 const wide = p;
    // For 37 the candidate 20 is too small and 50 is returned. The loop above leaves v below 10p,
    // so the third candidate is always large enough.
    for (unsigned __int128 candidate : {2 * wide, 5 * wide, 10 * wide}) {
        if (candidate >= v) {
            return candidate > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(candidate);
        }
    }
    return UINT64_MAX;
}

std::size_t current_day(std::vector<GrowthPoint> const& series, std::optional<std::size_t> inspected, std::optional<Day> selected)
{
    if (inspected) {
        // Handed back unchecked, even when it lies past the end of the series: a caller must
        // compare it with the size before indexing, as render_growth does.
        return *inspected;
    }
    // A selected day outside the series falls through to the last day with words.
    if (selected) {
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (series[i].day == *selected) {
                return i;
            }
        }
    }
    // Counts down with i one above the index, so the unsigned counter stops at 0 without wrapping.
    // Active time alone does not make a day count here.
    for (std::size_t i = series.size(); i > 0; --i) {
        GrowthPoint const& p = series[i - 1];
        if (p.typed_words > 0 || p.pasted_words > 0 || p.ai_entered_words > 0) {
            return i - 1;
        }
    }
    return series.empty() ? 0 : series.size() - 1;
}

std::optional<std::size_t> day_at(std::optional<vorn::Bounds<vorn::Pixels>> plot, float x, std::size_t count)
{
    if (!plot || count == 0 || x < plot->left().value || x > plot->right().value) {
        return std::nullopt;
    }
    // Stays the answer when the plot has no width to divide by.
    std::size_t day = count - 1;
    float const width = plot->size.width.value;
    if (width > 0) {
        float const f = std::clamp((x - plot->left().value) / width, 0.0f, 1.0f);
        // The inverse of x_of. With 10 days on 500 px, a pointer 120 px in gives 2.4, rounds to 2
        // and becomes index 1, the day drawn at 100 px.
        auto nearest = static_cast<std::size_t>(std::round(f * static_cast<float>(count)));
        // Close to the left edge the result is already 0, the first day; taking one off would wrap
        // the unsigned value.
        if (nearest != 0) {
            nearest -= 1;
        }
        day = std::min(nearest, count - 1);
    }
    return day;
}

float y_of(std::uint64_t value, std::uint64_t top)
{
    // A top of 0 is raised to 1 so that the division holds.
    double const scale = static_cast<double>(std::max<std::uint64_t>(top, 1));
    // Heights grow downwards: with a top of 50, the value 50 lies at 6, 25 at 91 and 0 at 176.
    return top_inset + static_cast<float>((1.0 - static_cast<double>(value) / scale) * value_height);
}

float x_of(std::size_t index, std::size_t count, float width)
{
    // The first day lies one step in from the left edge and the last exactly on the right edge: 10
    // days on 500 px lie at 50, 100 and so on up to 500. `count` must not be 0.
    return static_cast<float>(index + 1) / static_cast<float>(count) * width;
}

float tooltip_left(std::size_t index, std::size_t count, float width)
{
    float const half = tooltip_width / 2;
    // On 500 px the centre stays between 118 and 382, so the box stays within the plot. On a plot
    // narrower than the tooltip, the inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    float const centre = std::clamp(x_of(index, count, width), half, std::max(width - half, half));
    return centre - half;
}

EndLabels end_labels(GrowthPoint const& last, std::uint64_t top)
{
    float const total_y = y_of(last.total_so_far, top);
    float const typed_y = y_of(last.typed_so_far, top);
    EndLabels labels{std::max(total_y - 24, 2.0f), std::nullopt};
    // The typed label is left out when nothing was typed or when its line ends within 26 px of the
    // total's, where the two texts would crowd each other.
    if (last.typed_so_far > 0 && typed_y - total_y > 26) {
        // Below its line by default, above it near the bottom. With a top of 50 and 10 words typed
        // the line ends at 142; 142 + 44 passes 176, so the label goes to 116.
        labels.typed_top = typed_y + 44 > plot_height ? typed_y - 26 : typed_y + 8;
    }
    return labels;
}

std::string day_sentence(GrowthPoint const& point)
{
    // total_words takes a whole day, so the point's three word counts are copied into one; the
    // other fields play no part in the sentence.
    api::writing_record::DailyActivity day;
    day.typed_words = point.typed_words;
    day.pasted_words = point.pasted_words;
    day.ai_entered_words = point.ai_entered_words;
    return fmt::format("{}: {} words entered in total; {} typed, {} entered through Orlith, {} pasted or dropped; {} accepted "
                       "through Orlith; {} estimated active writing time; {} words entered so far",
                       presentation::day_text(point.day), figures::grouped(view::summary::total_words(day)),
                       figures::grouped(point.typed_words), figures::grouped(point.ai_entered_words),
                       figures::grouped(point.pasted_words), presentation::counted(point.accepted_ai_operations, "operation"),
                       presentation::active_time(point.active_seconds), figures::grouped(point.total_so_far));
}

namespace {

// The outline from the bottom-left corner through every point at the height `value` gives it.
template <typename Value>
void trace(vorn::PathBuilder& builder, vorn::Bounds<vorn::Pixels> bounds, std::vector<GrowthPoint> const& series,
           std::uint64_t top, Value value)
{
    float const width = bounds.size.width.value;
    vorn::Point<vorn::Pixels> const origin = bounds.origin;
    // Starting in the bottom-left corner makes the outline climb from zero to the first day's
    // point, which lies one step in.
    builder.move_to({origin.x, origin.y + vorn::px(plot_height)});
    for (std::size_t i = 0; i < series.size(); ++i) {
        builder.line_to({origin.x + vorn::px(x_of(i, series.size(), width)), origin.y + vorn::px(y_of(value(series[i]), top))});
    }
}

void paint_line(vorn::Bounds<vorn::Pixels> bounds, std::vector<GrowthPoint> const& series, std::uint64_t top,
                std::uint64_t GrowthPoint::*field, vorn::Hsla color, vorn::Window& window)
{
    auto builder = vorn::PathBuilder::stroke(vorn::px(1.5f));
    if (auto* options = builder.stroke_options()) {
        options->miter_limit = 4.0f;
        options->tolerance = 0.1f;
    }
    trace(builder, bounds, series, top, [field](GrowthPoint const& p) { return p.*field; });
    auto path = std::move(builder).build();
    // A failed build costs this one shape: paint_growth still goes on to the others.
    if (!path) {
        util::log::warn("workspace::writing_record", "a growth line could not be built: {}", path.error().chain_text());
        return;
    }
    window.paint_path(std::move(*path), color);
}

}  // namespace

void paint_growth(vorn::Bounds<vorn::Pixels> bounds, std::vector<GrowthPoint> const& series, std::uint64_t top,
                  Paint const& paint, vorn::Window& window)
{
    if (series.empty()) {
        return;
    }
    auto area = vorn::PathBuilder::fill();
    trace(area, bounds, series, top, [](GrowthPoint const& p) { return p.total_so_far; });
    // The last point lies on the right edge, so this side drops straight down, and close() runs
    // back along the bottom to the start.
    area.line_to({bounds.right(), bounds.origin.y + vorn::px(plot_height)}).close();
    if (auto path = std::move(area).build()) {
        // Both stops share one hue and differ only in alpha, so the area fades out without
        // shifting in colour.
        vorn::Hsla from = paint.fill;
        from.a *= 0.7f;
        vorn::Hsla to = paint.fill;
        to.a = 0.0f;
        window.paint_path(std::move(*path), vorn::linear_gradient(180.0f, vorn::linear_color_stop(from, 0.0f),
                                                                 vorn::linear_color_stop(to, 1.0f)));
    } else {
        util::log::warn("workspace::writing_record", "the growth area could not be built: {}", path.error().chain_text());
    }
    // The lines come after the area so that they lie on top of it, and the typed line last so that
    // it stays visible where it meets the total.
    paint_line(bounds, series, top, &GrowthPoint::total_so_far, paint.total, window);
    paint_line(bounds, series, top, &GrowthPoint::typed_so_far, paint.typed, window);
}

}  // namespace workspace::writing_record::growth
