#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "presence/geometry.h"

namespace presence::puff::cloud {

// A burst at one moment: opaque discs with a soft edge and a rim, lit from the upper left.
struct Cloud {
    struct Circle {
        Point centre;  // window logical pixels
        double radius = 0;
        double level = 0;

        friend bool operator==(Circle const&, Circle const&) = default;
    };
    std::vector<Circle> circles;

    // The device pixels the discs can touch in a window of `width` × `height` device pixels at
    // `scale`: every disc with its rim and a pixel more, floored and ceiled outward; none when
    // that is empty.
    std::optional<Box> covered(float scale, std::uint32_t width, std::uint32_t height) const;
    // The pixels of exactly `box` (device pixels at `scale`) in the light appearance or the dark.
    Pixels paint(bool light, Box box, float scale) const;
};

}  // namespace presence::puff::cloud
