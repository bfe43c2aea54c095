#pragma once

// The icons and pictures carried already drawn (carried/carried.txt), made when the program is
// built by carried/carry_icons.cpp with the program's own SVG renderer.

#include <cstdint>
#include <span>
#include <string_view>

namespace ui::icon {

struct CarriedRaster {
    std::string_view path;
    // The width the mask was asked for; 0 for a picture's frame.
    std::int32_t asked;
    std::uint32_t width;
    std::uint32_t height;
    // Where its bytes begin in `carried_bytes()`: one a pixel for a mask, four for a picture.
    std::size_t offset;
};

// Sorted by path, then by the width asked.
std::span<CarriedRaster const> carried_rasters();
std::span<std::uint8_t const> carried_bytes();

}  // namespace ui::icon
