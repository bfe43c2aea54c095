#pragma once

#include <cstdint>

namespace vorn {

// The appearance the application's windows are drawn in.
enum class WindowAppearance : std::uint8_t { Light, VibrantLight, Dark, VibrantDark };

}  // namespace vorn
