#pragma once

#include <optional>
#include <string>
#include <string_view>

// The display name is one word the service greets the writer by: normalised while it is typed,
// checked at every frame, and never sent while a check fails.
namespace workspace::settings::profile {

inline constexpr std::size_t display_name_limit = 32;  // Unicode scalar values

// White space runs collapsed to one space, none at the ends, and the first character upper-cased
// by its full mapping (so "ß" becomes "SS"); nothing is lower-cased.
std::string normalized_display_name(std::string_view text);

// The sentence a display name fails with, first failing rule only; none when it is valid.
std::optional<std::string_view> display_name_problem(std::string_view name);

}  // namespace workspace::settings::profile
