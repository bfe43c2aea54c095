// The writing texture's noise fields.

#include "onboarding/texture/field.h"

#include <cmath>
#include <limits>

namespace onboarding::texture::field {
namespace {

// floor(v) as a signed 32-bit lattice index; far-off points are held at the ends of the lattice.
std::int32_t lattice(float floored)
{
    if (!(floored > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (floored >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(floored);
}

float corner(std::uint32_t ix, std::uint32_t iy, std::uint32_t seed)
{
    return unit(mix32((ix * lattice_x) ^ seed ^ (iy * lattice_y)));
}

}  // namespace

float value_noise(float x, float y, std::uint32_t seed)
{
    float const flx = std::floor(x);
    float const fly = std::floor(y);
    auto const ix = static_cast<std::uint32_t>(lattice(flx));
    auto const iy = static_cast<std::uint32_t>(lattice(fly));
    float const fx = x - flx;
    float const fy = y - fly;
    float const ux = fx * fx * (3.0f - 2.0f * fx);
    float const uy = fy * fy * (3.0f - 2.0f * fy);
    float const c00 = corner(ix, iy, seed);
    float const c10 = corner(ix + 1, iy, seed);
    float const c01 = corner(ix, iy + 1, seed);
    float const c11 = corner(ix + 1, iy + 1, seed);
    return c00 + ux * (c10 - c00) + uy * (c01 - c00) + ux * uy * (c00 - c10 - c01 + c11);
}

float fbm(std::uint32_t seed, float x, float y)
{
    std::uint32_t const s = seed * 0x9e3779b9u;
    float const o1 = value_noise(x, y, s);
    float const x2 = 2.03f * x;
    float const y2 = 2.03f * y;
    float const o2 = value_noise(x2, y2, s + 0x6be305fdu);
    float const o3 = value_noise(2.03f * x2, 2.03f * y2, s + 0xd7c60bfau);
    return (0.5f * o1 + 0.25f * o2 + 0.125f * o3) / 0.875f;
}

Offset ambient_offset(float x, float y, float t)
{
    constexpr float tau = 6.2831855f;
    float const ax = 0.0019f * x;
    float const ay = 0.0019f * y;
    float const slide = 0.22f * t;
    float const n_a = value_noise(ax, ay + slide * 0.8f, 0xd31e9017u);
    float const n_b = value_noise(ax + slide, ay, 0xb3380115u);
    float const phi1 = tau * t / 9.0f + tau * (x + 0.14f * y) / 720.0f;
    float const phi2 = tau * (0.8f * x + 0.6f * y) / 340.0f + tau * (t / -5.6f);
    return {1.8f * std::cos(phi2) + (4.0f * std::cos(phi1) + 12.0f * (n_b - 0.5f)),
            3.0f * std::sin(phi2) + (6.5f * std::sin(phi1) + 12.0f * (n_a - 0.5f))};
}

}  // namespace onboarding::texture::field
