#include "vorn_linux/text/carried_fonts.h"

namespace vorn_linux {

using vorn::AssetData;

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

}  // namespace vorn_linux
