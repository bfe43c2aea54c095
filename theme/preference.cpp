// Reading the writer's theme preference from its kept word.

#include "theme/preference.h"

#include "util/utf8.h"

namespace theme {

std::optional<ThemePreference> ThemePreference::parse(std::string_view text)
{
    constexpr std::string_view suffix = "-theme";
    std::string_view name = util::utf8::trim_white_space(text);
    // Trimming happens once, before this loop: "dark-theme-theme" becomes "dark", but "dark
    // -theme" leaves "dark " with its space and names no choice. A bare "-theme" ends empty and
    // gives none.
    while (name.ends_with(suffix)) {
        name.remove_suffix(suffix.size());
    }
    if (name == "system") {
        return System;
    }
    if (name == "light" || name == "lumina") {
        return Light;
    }
    if (name == "dark" || name == "umbra") {
        return Dark;
    }
    return std::nullopt;
}

}  // namespace theme
