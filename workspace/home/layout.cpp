// The library home's greeting, widths and ages.

#include "workspace/home/layout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>


namespace workspace::home {

std::string_view greeting(int local_hour)
{
    if (local_hour >= 5 && local_hour <= 11) {
        return "Good morning";
    }
    if (local_hour >= 12 && local_hour <= 17) {
        return "Good afternoon";
    }
    return "Good evening";
}

std::string greeting_text(int local_hour, std::optional<std::string> const& name)
{
    std::string_view const hello = greeting(local_hour);
    if (!name) {
        return std::string(hello);
    }
    // The part before the first blank: a name that starts with a blank has no first part.
    std::string_view const first = std::string_view(*name).substr(0, name->find(' '));
    if (first.empty()) {
        return std::string(hello);
    }
    return fmt::format("{}, {}", hello, first);
}

float side_padding(float width, float rem)
{
    if (width <= 768.0f) {
        return 2.0f * rem;
    }
    if (width <= 1024.0f) {
        return 4.0f * rem;
    }
    if (width <= 1440.0f) {
        return 80.0f;
    }
    return 6.0f * rem;
}

int pinned_columns(float width) { return width <= 980.0f ? 1 : 2; }

int continue_columns(float width)
{
    if (width <= 640.0f) {
        return 1;
    }
    return width <= 980.0f ? 2 : 3;
}

std::string relative_time(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now)
{
    struct Bucket {
        std::int64_t below;
        std::int64_t unit;
        std::string_view suffix;
    };
    static constexpr Bucket buckets[] = {
        {3'600, 60, "m"},
        {86'400, 3'600, "h"},
        {604'800, 86'400, "d"},
        // Four weeks and more but under a 30-day month would count 0 months; they stay in weeks
        // ("4w ago") until the month is whole.
        {2'592'000, 604'800, "w"},
        {31'536'000, 2'592'000, "mo"},
    };
    auto const seconds = std::chrono::floor<std::chrono::seconds>(now - then).count();
    if (seconds < 60) {
        return "just now";
    }
    for (auto const& bucket : buckets) {
        if (seconds < bucket.below) {
            return fmt::format("{}{} ago", seconds / bucket.unit, bucket.suffix);
        }
    }
    return fmt::format("{}y ago", seconds / 31'536'000);
}

}  // namespace workspace::home

namespace workspace::home {

RowSpan visible_rows(std::size_t rows, float pitch, std::optional<float> grid_top, float view_top, float view_height)
{
    if (view_height <= 0.0f || pitch <= 0.0f) {
        return {0, rows};
    }
    auto const clamp = [rows](float at) { return static_cast<std::size_t>(std::clamp(at, 0.0f, static_cast<float>(rows))); };
    if (!grid_top) {
        // The grid begins at the content's top at the earliest: one that begins lower shows fewer
        // of its first rows, never a later one.
        return {0, clamp(std::ceil((view_top + view_height) / pitch))};
    }
    float const from = (view_top - *grid_top) / pitch;
    float const to = (view_top + view_height - *grid_top) / pitch;
    return {clamp(std::floor(from)), clamp(std::ceil(to))};
}

}  // namespace workspace::home
