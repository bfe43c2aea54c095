#pragma once

// The faces the application carries, embedded in the program at build time from the installed
// font packages: "Orlith Sans" (Inter, every weight upright and italic), "Orlith Serif"
// (Liberation Serif) and the mono face (JetBrains Mono).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/scene/asset_source.h"

namespace vorn_linux {

struct CarriedFont {
    // The path the asset source serves it under.
    std::string_view asset_path;
    std::span<std::uint8_t const> bytes;
};

std::span<CarriedFont const> carried_fonts();

// The carried faces as font data for `add_fonts`, borrowed: they live as long as the program.
std::vector<vorn::AssetData> carried_font_data();

std::optional<std::span<std::uint8_t const>> carried_font(std::string_view asset_path);

}  // namespace vorn_linux
