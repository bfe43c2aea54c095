// Reading the settings this computer keeps.

#include "orlith/kept.h"

#include <algorithm>
#include <array>

namespace orlith {

namespace {

// Turns the stored settings table into typed values, replacing what it doesn't recognise with
// defaults. `read_kept` looks up each key through `find`, which gives null for a missing one, and
// passes the texts with a fixed set of choices through `one_of`.
std::string const* find(storage::Settings const& settings, std::string const& key)
{
    auto found = settings.find(key);
    return found == settings.end() ? nullptr : &found->second;
}

// The value when it is one of `allowed`, else `fallback`.
template <std::size_t N>
std::string one_of(std::string const* value, std::array<std::string_view, N> const& allowed, std::string_view fallback)
{
    if (value && std::ranges::find(allowed, *value) != allowed.end()) {
        return *value;
    }
    return std::string(fallback);
}

}  // namespace

Kept read_kept(std::optional<storage::Settings> const& settings, std::optional<storage::WindowPlacement> placement)
{
    Kept kept;
    kept.placement = std::move(placement);
    // Without a table, zoom and appearance stay empty, which a caller can tell from a table that
    // holds only defaults. The placement is kept either way.
    if (!settings) {
        return kept;
    }
    PageAppearance appearance;
    if (auto const* font = find(*settings, "settings:font")) {
        appearance.font = document::parse_font_class(*font).value_or(document::FontClass::System);
    }
    appearance.text_size = one_of(find(*settings, "settings:fontSize"),
                                  std::array<std::string_view, 7>{"12", "14", "16", "18", "20", "24", "28"}, "20");
    appearance.line_height =
        one_of(find(*settings, "settings:lineHeight"), std::array<std::string_view, 4>{"1.2", "1.4", "1.6", "1.8"}, "1.4");
    // The fallback "left" isn't in the list and needn't be: a stored "left" ends up as "left" too.
    // Text width does the same with "comfort".
    appearance.text_align =
        one_of(find(*settings, "settings:textAlign"), std::array<std::string_view, 3>{"center", "right", "justify"}, "left");
    appearance.text_width =
        one_of(find(*settings, "settings:textWidth"), std::array<std::string_view, 3>{"narrow", "wide", "expanded"}, "comfort");
    if (auto const* shown = find(*settings, "settings:showWordCount")) {
        // Only the exact text "true" shows the count; any other stored text hides it, while a
        // missing key leaves it shown.
        appearance.show_word_count = *shown == "true";
    }
    kept.appearance = appearance;
    if (auto const* theme = find(*settings, "theme")) {
        kept.theme = theme::ThemePreference::parse(*theme).value_or(theme::ThemePreference::System);
    }
    if (auto const* sidebar = find(*settings, "desktop:translucent-sidebar")) {
        kept.translucent_sidebar = *sidebar == "on";
    }
    // Set first, so a missing or unknown zoom text keeps index 5.
    kept.zoom = default_zoom_index;
    if (auto const* zoom = find(*settings, "desktop:zoom")) {
        auto const level = std::ranges::find(zoom_level_texts, *zoom);
        if (level != std::end(zoom_level_texts)) {
            // The distance from the start is the index: "1.25" gives 7.
            kept.zoom = std::size_t(level - std::begin(zoom_level_texts));
        }
    }
    return kept;
}

}  // namespace orlith
