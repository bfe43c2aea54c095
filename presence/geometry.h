#pragma once

#include <cstdint>
#include <vector>

namespace presence {

// A point or a vector in logical pixels (or design units), y downward.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(Point const&, Point const&) = default;
};

// A rectangle of device pixels inside a window.
struct Box {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(Box const&, Box const&) = default;
};

// Width × height pixels, rows top first with no padding, each the bytes B, G, R, A with straight
// alpha: the layout the renderer's images take as they are.
using Pixels = std::vector<std::uint8_t>;

// A painted channel (0..255, or an alpha times 255) as its byte: half up, cut toward zero, and
// anything outside the byte's range (or not a number) at the nearer end.
inline std::uint8_t byte_of(double value)
{
    double const v = value + 0.5;
    if (!(v > 0)) {
        return 0;
    }
    if (v >= 255) {
        return 255;
    }
    return static_cast<std::uint8_t>(v);
}

}  // namespace presence
