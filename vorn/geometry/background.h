#pragma once

#include <array>
#include <cstdint>

#include "vorn/geometry/color.h"

namespace vorn {

enum class ColorSpace : std::uint8_t { Srgb, Oklab };

struct LinearColorStop {
    Hsla color{};
    // Where the stop sits along the gradient, from 0 to 1.
    float percentage = 0.0f;
    friend bool operator==(LinearColorStop const&, LinearColorStop const&) = default;
};

// A fill: a solid colour, a two-stop linear gradient or one of the two patterns. One record for
// all four keeps the scene's quads of a single shape.
struct Background {
    enum class Tag : std::uint32_t { Solid, LinearGradient, PatternSlash, Checkerboard };

    Tag tag = Tag::Solid;
    ColorSpace color_space = ColorSpace::Srgb;
    // Named so that they are always zero: frames compare records by their bytes.
    std::uint8_t color_space_pad[3] = {};
    Hsla solid{};
    // The gradient's angle in degrees (180 runs top to bottom), or the pattern's height.
    float gradient_angle_or_pattern_height = 0.0f;
    std::array<LinearColorStop, 2> colors{};
    std::uint32_t pad = 0;

    // Whether painting it would show anything.
    bool is_transparent() const
    {
        if (tag == Tag::LinearGradient) {
            return colors[0].color.a == 0.0f && colors[1].color.a == 0.0f;
        }
        return solid.a == 0.0f;
    }

    friend bool operator==(Background const&, Background const&) = default;
};

inline Background solid_background(Hsla color)
{
    Background b;
    b.solid = color;
    return b;
}

inline Background linear_gradient(float angle_degrees, LinearColorStop from, LinearColorStop to)
{
    Background b;
    b.tag = Background::Tag::LinearGradient;
    b.gradient_angle_or_pattern_height = angle_degrees;
    b.colors = {from, to};
    return b;
}

inline LinearColorStop linear_color_stop(Hsla color, float percentage)
{
    return {color, percentage};
}

inline Background pattern_slash(Hsla color, float height)
{
    Background b;
    b.tag = Background::Tag::PatternSlash;
    b.solid = color;
    b.gradient_angle_or_pattern_height = height;
    return b;
}

inline Background checkerboard(Hsla color, float size)
{
    Background b;
    b.tag = Background::Tag::Checkerboard;
    b.solid = color;
    b.gradient_angle_or_pattern_height = size;
    return b;
}

enum class BorderStyle : std::uint8_t { Solid, Dashed };

}  // namespace vorn
