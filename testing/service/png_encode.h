#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace standin {

// The PNG file of an RGBA image, rows top to bottom, `width * 4` bytes a row.
std::string encode_png(std::span<std::uint8_t const> rgba, int width, int height);

}  // namespace standin
