#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// Reading stored integers and bringing samples of any depth to the frames' 8 bits.
namespace vorn::samples {

inline bool starts_with(std::span<std::uint8_t const> bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

inline std::uint16_t le16(std::uint8_t const* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint16_t be16(std::uint8_t const* p) { return std::uint16_t(p[1] | p[0] << 8); }
inline std::uint32_t le32(std::uint8_t const* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint32_t be32(std::uint8_t const* p)
{
    return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[0]) << 24;
}

// A sample in 0..max (max at least 1) to 0..255, rounded to nearest; values past max saturate.
inline std::uint8_t unorm8(std::uint32_t value, std::uint32_t max)
{
    if (value >= max) {
        return 255;
    }
    return std::uint8_t((std::uint64_t(value) * 255 + max / 2) / max);
}

// A linear float sample clamped to 0..1 and scaled to 0..255; NaN is 0.
inline std::uint8_t unorm8(float value)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 1.0f ? 255 : std::uint8_t(std::lround(value * 255.0f));
}

// A channel under its bit mask in a stored pixel, scaled from the mask's width to 8 bits; `absent`
// when there is no mask.
inline std::uint8_t masked(std::uint32_t pixel, std::uint32_t mask, std::uint8_t absent)
{
    if (mask == 0) {
        return absent;
    }
    int shift = std::countr_zero(mask);
    return unorm8((pixel & mask) >> shift, mask >> shift);
}

}  // namespace vorn::samples
