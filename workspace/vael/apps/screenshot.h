#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "computer/apps/said.h"

namespace workspace::vael::apps {

// The longest screenshot the service takes, as a data URL.
inline constexpr std::size_t longest_screenshot = 560'000;

// The driver's image as a "data:image/jpeg;base64,..." URL at quality 80, else 60, else 40, the
// first that fits; none when it cannot be decoded or fits at none. The format is told from the
// bytes, never from the type the driver declared.
std::optional<std::string> screenshot_data_url(::computer::apps::Image const& image,
                                               std::size_t longest = longest_screenshot);

// Baseline JPEG of 8-bit RGB rows: the standard's example tables scaled to the quality, every
// component sampled 1x1.
std::vector<std::uint8_t> jpeg_of(std::span<std::uint8_t const> rgb, std::uint32_t width, std::uint32_t height, int quality);

}  // namespace workspace::vael::apps
