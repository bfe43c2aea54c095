// Converting, blending and comparing colours.

#include "vorn/geometry/color.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vorn {

namespace {

// Compares representations, so minus zero differs from plus zero and a NaN equals itself when the
// bits match. The hash at the end of the file reads the same bits, which keeps equal colours
// hashing alike.
bool same_bits(float x, float y)
{
    return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
}

}  // namespace

Rgba Rgba::from(Hsla const& c)
{
    float chroma = c.s * (1.0f - std::fabs(2.0f * c.l - 1.0f));
    float h6 = c.h * 6.0f;
    // The second-strongest channel: the inner subtraction is h6 modulo 2. For h 0.5, s 1, l 0.25:
    // chroma is 0.5, h6 is 3, the remainder 1, so x is 0.5 and m is 0; sector 3 then gives (0,
    // 0.5, 0.5).
    float x = chroma * (1.0f - std::fabs((h6 - 2.0f * std::trunc(h6 / 2.0f)) - 1.0f));
    float m = c.l - chroma / 2.0f;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A hue of exactly 1 lands on 6 and must share the red sector with 0. The default takes sector
    // 5 and also any hue outside the range.
    switch (static_cast<int>(std::floor(h6))) {
    case 0:
    case 6: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    return {std::clamp(r + m, 0.0f, 1.0f), std::clamp(g + m, 0.0f, 1.0f), std::clamp(b + m, 0.0f, 1.0f), c.a};
}

Hsla Hsla::from(Rgba const& c)
{
    float max = std::max({c.r, c.g, c.b});
    float min = std::min({c.r, c.g, c.b});
    float l = (max + min) / 2.0f;
    float d = max - min;

    float s = 0.0f;
    // Black and white would each make one of the divisors below zero, so they keep a saturation of
    // 0.
    if (l != 0.0f && l != 1.0f) {
        s = l < 0.5f ? d / (2.0f * l) : d / (2.0f - 2.0f * l);
    }

    float h = 0.0f;
    if (d != 0.0f) {
        if (max == c.r) {
            // `fmod` keeps the sign of its dividend, so a red with more blue than green comes out
            // negative. For (1, 0, 0.5) it is -0.5, wrapped to 5.5, a hue of about 0.917.
            float sector = std::fmod((c.g - c.b) / d, 6.0f);
            if (sector < 0.0f) {
                sector += 6.0f;
            }
            h = sector / 6.0f;
        } else if (max == c.g) {
            h = ((c.b - c.r) / d + 2.0f) / 6.0f;
        } else {
            h = ((c.r - c.g) / d + 4.0f) / 6.0f;
        }
    }
    return {h, s, l, c.a};
}

Rgba Hsla::to_rgba() const
{
    return Rgba::from(*this);
}

Hsla Hsla::blend(Hsla top) const
{
    float alpha = top.a;
    // Both early returns skip the trip through RGB, so the components come back bit for bit. Here
    // that includes top's own alpha, even above 1.
    if (alpha >= 1.0f) {
        return top;
    }
    if (alpha <= 0.0f) {
        return *this;
    }
    Rgba below = Rgba::from(*this);
    Rgba above = Rgba::from(top);
    auto mix = [&](float lower, float upper) { return (1.0f - alpha) * lower + alpha * upper; };
    // The alpha of 0 is only a filler; the next line sets the real one.
    Hsla result = Hsla::from(Rgba{mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), 0.0f});
    result.a = a;
    return result;
}

bool operator==(Hsla const& x, Hsla const& y) noexcept
{
    return same_bits(x.h, y.h) && same_bits(x.s, y.s) && same_bits(x.l, y.l) && same_bits(x.a, y.a);
}

bool operator==(Rgba const& x, Rgba const& y) noexcept
{
    return same_bits(x.r, y.r) && same_bits(x.g, y.g) && same_bits(x.b, y.b) && same_bits(x.a, y.a);
}

Hsla rgb(std::uint32_t hex)
{
    // The shift makes room for an alpha byte and drops the top eight bits: 0xff0000 becomes
    // 0xff0000ff.
    return rgba((hex << 8) | 0xff);
}

Hsla rgba(std::uint32_t hex)
{
    return Hsla::from(Rgba::from_hex(hex));
}

}  // namespace vorn

std::size_t std::hash<vorn::Hsla>::operator()(vorn::Hsla const& c) const noexcept
{
    std::size_t seed = 0;
    // Each step mixes in the shifted seed, so the order of the components affects the result.
    for (float component : {c.h, c.s, c.l, c.a}) {
        seed ^= std::hash<std::uint32_t>{}(std::bit_cast<std::uint32_t>(component)) + 0x9e3779b97f4a7c15ull + (seed << 6) +
                (seed >> 2);
    }
    return seed;
}
