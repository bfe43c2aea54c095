#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The library home's rules that depend only on numbers and texts: the greeting, the widths and
// the ages shown on cards and rows.
namespace workspace::home {

// "Good morning" from 5 to 11, "Good afternoon" from 12 to 17, "Good evening" otherwise.
std::string_view greeting(int local_hour);
// The greeting with the first word of `name` after a comma, when there is one.
std::string greeting_text(int local_hour, std::optional<std::string> const& name);

// The home's left and right padding in pixels for a window `width` wide at `rem` pixels per rem.
float side_padding(float width, float rem);
int pinned_columns(float width);
int continue_columns(float width);

// The age of `then` at `now`: "just now", "5m ago", "3h ago", "2d ago", "1w ago", "4mo ago",
// "2y ago".
std::string relative_time(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now);

}  // namespace workspace::home

namespace workspace::home {

// The grid rows of a grid to build this frame: those that meet the visible band of the scrolled
// content; while the grid's place is not known yet (the first frame), those that could meet it
// wherever the grid begins, so that the first frame of a long library draws what later frames do
// without building every row. Rows are `pitch` apart (the row and the gap), the grid's first row
// begins at `grid_top`; all in content pixels.
struct RowSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(RowSpan const&) const = default;
};
RowSpan visible_rows(std::size_t rows, float pitch, std::optional<float> grid_top, float view_top, float view_height);

}  // namespace workspace::home
