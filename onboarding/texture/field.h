#pragma once

#include <cstdint>

// The texture's noise, in single precision with wrapping 32-bit hashes so that every machine draws
// the same field: the slowly drifting brightness patches and the drift of each glyph.
namespace onboarding::texture::field {

inline constexpr std::uint32_t lattice_x = 0x27d4eb2d;  // columns, x and words
inline constexpr std::uint32_t lattice_y = 0x165667b1;  // rows and y

// The texture's 32-bit mixing step.
constexpr std::uint32_t mix32(std::uint32_t h)
{
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// A hash as a number in [0, 1): h / 2^32 in double precision, rounded to single.
inline float unit(std::uint32_t h) { return static_cast<float>(static_cast<double>(h) / 4294967296.0); }

// Smoothly interpolated lattice noise in [0, 1).
float value_noise(float x, float y, std::uint32_t seed);

// Three octaves of value noise, in [0, 1).
float fbm(std::uint32_t seed, float x, float y);

struct Offset {
    float x;
    float y;
};

// The slow drift of a glyph at (x, y) at scene time t, in px: within ±11.8 across, ±15.5 down.
Offset ambient_offset(float x, float y, float t);

}  // namespace onboarding::texture::field
