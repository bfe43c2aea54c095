#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include <fmt/format.h>

namespace vorn {

struct Rgba;

// A colour as hue, saturation, lightness and alpha, each from 0 to 1 (a hue of 1 is the same
// colour as 0). Colours are equal only when all four components are bitwise equal.
struct Hsla {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    float a = 0.0f;

    static Hsla from(Rgba const& rgba);

    // This colour with `top` laid over it by top's alpha. The result keeps this colour's alpha:
    // blending paints onto a surface, it does not composite two layers into one.
    Hsla blend(Hsla top) const;

    constexpr Hsla opacity(float factor) const { return {h, s, l, a * factor}; }
    constexpr Hsla alpha(float value) const { return {h, s, l, value}; }
    constexpr Hsla fade_out(float factor) const { return {h, s, l, a * (1.0f - std::clamp(factor, 0.0f, 1.0f))}; }
    constexpr bool is_transparent() const { return a == 0.0f; }
    constexpr bool is_opaque() const { return a >= 1.0f; }

    Rgba to_rgba() const;

    friend bool operator==(Hsla const& x, Hsla const& y) noexcept;
};

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static Rgba from(Hsla const& hsla);
    // 0xRRGGBBAA.
    static constexpr Rgba from_hex(std::uint32_t rgba)
    {
        return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
                (rgba & 0xff) / 255.0f};
    }

    friend bool operator==(Rgba const& x, Rgba const& y) noexcept;
};

constexpr Hsla hsla(float h, float s, float l, float a) { return {h, s, l, a}; }
// 0xRRGGBB, opaque.
Hsla rgb(std::uint32_t hex);
// 0xRRGGBBAA.
Hsla rgba(std::uint32_t hex);

constexpr Hsla black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
constexpr Hsla white() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
constexpr Hsla transparent_black() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
constexpr Hsla transparent_white() { return {0.0f, 0.0f, 1.0f, 0.0f}; }
constexpr Hsla red() { return {0.0f, 1.0f, 0.5f, 1.0f}; }
constexpr Hsla green() { return {0.33f, 1.0f, 0.5f, 1.0f}; }
constexpr Hsla blue() { return {0.6f, 1.0f, 0.5f, 1.0f}; }

}  // namespace vorn

template <>
struct std::hash<vorn::Hsla> {
    std::size_t operator()(vorn::Hsla const& c) const noexcept;
};

template <>
struct fmt::formatter<vorn::Hsla> : fmt::formatter<float> {
    auto format(vorn::Hsla const& c, format_context& ctx) const
    {
        return fmt::format_to(ctx.out(), "Hsla {{ h: {}, s: {}, l: {}, a: {} }}", c.h, c.s, c.l, c.a);
    }
};
