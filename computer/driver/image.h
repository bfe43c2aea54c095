#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "computer/driver/arguments.h"
#include "computer/driver/display.h"

// Pictures as the host receives them: no side longer than asked, as PNG.
namespace computer::driver {

inline constexpr std::uint32_t default_image_dimension = 1280;

// The picture scaled down so that its longer side is at most `longest` (never up).
Picture scaled(Picture const& picture, std::uint32_t longest);

// The picture as PNG bytes.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, Failure> png_of(Picture const& picture);

// "max_image_dimension" of the arguments: a whole number from 1 on, else 1280.
std::uint32_t image_dimension(Arguments const& arguments);

}  // namespace computer::driver
