#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "document/mark.h"
#include "storage/placement.h"
#include "storage/store.h"
#include "theme/preference.h"

// The settings that concern only this computer, as start-up reads them from the local store.
namespace orlith {

// The page's look as the writer left it; every value already read to one the editor knows.
struct PageAppearance {
    document::FontClass font = document::FontClass::System;
    std::string text_size = "20";     // "12" ... "28"
    std::string line_height = "1.4";  // "1.2" ... "1.8"
    std::string text_align = "left";  // "left", "center", "right", "justify"
    std::string text_width = "comfort";
    bool show_word_count = true;

    bool operator==(PageAppearance const&) const = default;
};

struct Kept {
    // The index into the eleven zoom levels; level 1.0 is index 5.
    std::optional<std::size_t> zoom;
    std::optional<storage::WindowPlacement> placement;
    std::optional<PageAppearance> appearance;
    bool translucent_sidebar = false;
    theme::ThemePreference theme = theme::ThemePreference::System;
};

inline constexpr std::size_t default_zoom_index = 5;

// The zoom levels as the settings write them: the shortest decimal text of each 32-bit level.
inline constexpr std::string_view zoom_level_texts[] = {"0.5", "0.67", "0.75", "0.8", "0.9", "1",
                                                         "1.1", "1.25", "1.5", "1.75", "2"};

// Reads the settings table, compared byte for byte: a missing or unknown value is its default
// ("2.0" is no zoom level, so it gives the default index). `settings` is none when the table could
// not be read, which keeps no zoom and no appearance.
Kept read_kept(std::optional<storage::Settings> const& settings, std::optional<storage::WindowPlacement> placement);

}  // namespace orlith
