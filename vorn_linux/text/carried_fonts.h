#pragma once

// The faces the application carries, embedded in the program at build time: "Orlith Sans" (Inter,
// every weight upright and italic), "Orlith Serif" (Libre Baskerville, with Liberation Serif for
// the characters it lacks) and the mono face (JetBrains Mono).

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

// The carried faces as an asset source: each under its asset path, all of them in the folder
// "fonts", where the theme finds and registers them.
class CarriedFontAssets final : public vorn::AssetSource {
public:
    util::Result<std::optional<vorn::AssetData>> load(std::string_view path) override;
    // Every asset path inside the folder `path`, however deep.
    util::Result<std::vector<util::SharedString>> list(std::string_view path) override;
};

}  // namespace vorn_linux
