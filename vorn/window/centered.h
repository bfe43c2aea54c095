#pragma once

#include <optional>

#include "vorn/geometry/geometry.h"
#include "vorn/platform/display.h"

namespace vorn {

class App;

// Bounds of `size` centred on a display: the one with `display` as its id when it is found,
// otherwise the platform's primary display; no larger than the display on either axis. With no
// display at all, `size` at the origin.
Bounds<Pixels> centered(std::optional<DisplayId> display, Size<Pixels> size, App& app);

}  // namespace vorn
