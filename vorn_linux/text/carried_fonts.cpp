// The faces the application carries, embedded at build time.

#include "vorn_linux/text/carried_fonts.h"

namespace vorn_linux {

using vorn::AssetData;

// Looks up and lists the embedded fonts by walking the table that carried_fonts() returns, without
// reading files. CarriedFontAssets offers the same lookup as an asset source.
std::vector<AssetData> carried_font_data()
{
    std::vector<AssetData> data;
    for (auto const& font : carried_fonts()) {
        data.emplace_back(font.bytes);
    }
    return data;
}

std::optional<std::span<std::uint8_t const>> carried_font(std::string_view asset_path)
{
    for (auto const& font : carried_fonts()) {
        if (font.asset_path == asset_path) {
            return font.bytes;
        }
    }
    return std::nullopt;
}

util::Result<std::optional<AssetData>> CarriedFontAssets::load(std::string_view path)
{
    // An unknown path is a success that holds no data, not a failure.
    std::optional<AssetData> data;
    if (auto bytes = carried_font(path)) {
        data.emplace(std::in_place_index<0>, *bytes);
    }
    return data;
}

util::Result<std::vector<util::SharedString>> CarriedFontAssets::list(std::string_view path)
{
    // "fonts/" and "fonts" list the same; "/" becomes empty, which lists every face.
    while (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    std::vector<util::SharedString> paths;
    for (auto const& font : carried_fonts()) {
        // The size test comes first so that the index below is in range. Asking for a slash there
        // keeps "fonts2/a" out of "fonts".
        if (font.asset_path.size() > path.size() && font.asset_path.starts_with(path) &&
            (path.empty() || font.asset_path[path.size()] == '/')) {
            paths.emplace_back(font.asset_path);
        }
    }
    return paths;
}

}  // namespace vorn_linux
