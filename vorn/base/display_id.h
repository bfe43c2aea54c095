#pragma once

#include <cstdint>

namespace vorn {

// The operating system's number of a display. The application keys what it knows of displays by
// it and windows name the display they are on with it, without the platform's display interface.
using DisplayId = std::uint64_t;

}  // namespace vorn
