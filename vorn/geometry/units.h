#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <functional>

#include <fmt/format.h>

namespace vorn {

// The key under which a 32-bit float sorts in its IEEE total order: minus zero before plus zero,
// and two values equal only when their bits are. Layout and hit testing depend on pixel values
// comparing the same way every time, so no unit uses the partial order of `<` on floats.
constexpr std::int32_t float_total_order_key(float value) noexcept
{
    auto bits = std::bit_cast<std::int32_t>(value);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

constexpr std::strong_ordering float_total_order(float a, float b) noexcept
{
    return float_total_order_key(a) <=> float_total_order_key(b);
}

// The arithmetic and ordering shared by the float-valued length units. Each unit stays its own
// type so that logical, scaled and rem lengths never mix without an explicit conversion.
template <typename Unit>
struct FloatUnit {
    float value = 0.0f;

    constexpr FloatUnit() = default;
    constexpr explicit FloatUnit(float v) noexcept : value(v) {}

    friend constexpr Unit operator+(Unit a, Unit b) noexcept { return Unit(a.value + b.value); }
    friend constexpr Unit operator-(Unit a, Unit b) noexcept { return Unit(a.value - b.value); }
    friend constexpr Unit operator-(Unit a) noexcept { return Unit(-a.value); }
    friend constexpr Unit operator*(Unit a, float f) noexcept { return Unit(a.value * f); }
    friend constexpr Unit operator*(float f, Unit a) noexcept { return Unit(a.value * f); }
    friend constexpr Unit operator/(Unit a, float f) noexcept { return Unit(a.value / f); }
    friend constexpr float operator/(Unit a, Unit b) noexcept { return a.value / b.value; }
    constexpr Unit& operator+=(Unit other) noexcept { value += other.value; return self(); }
    constexpr Unit& operator-=(Unit other) noexcept { value -= other.value; return self(); }
    constexpr Unit& operator*=(float f) noexcept { value *= f; return self(); }
    constexpr Unit& operator/=(float f) noexcept { value /= f; return self(); }

    friend constexpr bool operator==(Unit a, Unit b) noexcept
    {
        return std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
    }
    friend constexpr std::strong_ordering operator<=>(Unit a, Unit b) noexcept
    {
        return float_total_order(a.value, b.value);
    }
    // The same order, spelt out: rewritten from `<=>`, each comparison branched twice on the
    // ordering it made, and `std::min` and `std::max` of lengths are in every bounds a frame cuts.
    friend constexpr bool operator<(Unit a, Unit b) noexcept { return float_total_order_key(a.value) < float_total_order_key(b.value); }
    friend constexpr bool operator>(Unit a, Unit b) noexcept { return float_total_order_key(a.value) > float_total_order_key(b.value); }
    friend constexpr bool operator<=(Unit a, Unit b) noexcept { return float_total_order_key(a.value) <= float_total_order_key(b.value); }
    friend constexpr bool operator>=(Unit a, Unit b) noexcept { return float_total_order_key(a.value) >= float_total_order_key(b.value); }

    Unit floor() const noexcept { return Unit(std::floor(value)); }
    Unit ceil() const noexcept { return Unit(std::ceil(value)); }
    Unit round() const noexcept { return Unit(std::round(value)); }
    Unit abs() const noexcept { return Unit(std::fabs(value)); }
    constexpr bool is_zero() const noexcept { return value == 0.0f; }

private:
    constexpr Unit& self() noexcept { return static_cast<Unit&>(*this); }
};

// Logical pixels: what elements, styles and bounds speak.
struct Pixels : FloatUnit<Pixels> {
    using FloatUnit::FloatUnit;
    static Pixels const zero;
    static Pixels const max;
};
inline constexpr Pixels Pixels::zero{0.0f};
inline constexpr Pixels Pixels::max{3.40282347e+38f};

// Logical pixels times the window's scale factor: what the scene stores.
struct ScaledPixels : FloatUnit<ScaledPixels> {
    using FloatUnit::FloatUnit;
};

// Multiples of the window's rem size.
struct Rems : FloatUnit<Rems> {
    using FloatUnit::FloatUnit;
    constexpr Pixels to_pixels(Pixels rem_size) const noexcept { return Pixels(value * rem_size.value); }
};

// Whole physical pixels of a display or an image.
struct DevicePixels {
    std::int32_t value = 0;

    constexpr DevicePixels() = default;
    constexpr explicit DevicePixels(std::int32_t v) noexcept : value(v) {}

    friend constexpr DevicePixels operator+(DevicePixels a, DevicePixels b) noexcept { return DevicePixels(a.value + b.value); }
    friend constexpr DevicePixels operator-(DevicePixels a, DevicePixels b) noexcept { return DevicePixels(a.value - b.value); }
    friend constexpr DevicePixels operator*(DevicePixels a, std::int32_t f) noexcept { return DevicePixels(a.value * f); }
    friend constexpr DevicePixels operator/(DevicePixels a, std::int32_t f) noexcept { return DevicePixels(a.value / f); }
    constexpr DevicePixels& operator+=(DevicePixels o) noexcept { value += o.value; return *this; }
    constexpr DevicePixels& operator-=(DevicePixels o) noexcept { value -= o.value; return *this; }
    friend constexpr auto operator<=>(DevicePixels, DevicePixels) = default;
    constexpr bool is_zero() const noexcept { return value == 0; }
};

constexpr Pixels px(float value) noexcept { return Pixels(value); }
constexpr Rems rems(float value) noexcept { return Rems(value); }
constexpr DevicePixels device_px(std::int32_t value) noexcept { return DevicePixels(value); }

constexpr ScaledPixels scale(Pixels p, float factor) noexcept { return ScaledPixels(p.value * factor); }

// Rounds to the nearest whole number with halves toward zero: sign(x) * ceil(|x| - 0.5). Layout
// snaps lengths and absolute edges to device pixels with it, so that 2.5 device pixels and -2.5
// land symmetrically on 2 and -2.
// A result of zero is always plus zero: pixels compare by the total order of floats, where a
// minus zero would sort before it.
inline float snap_to_device(float x) noexcept
{
    float magnitude = std::ceil(std::fabs(x) - 0.5f);
    if (magnitude == 0.0f) {
        return 0.0f;
    }
    return std::signbit(x) ? -magnitude : magnitude;
}

}  // namespace vorn

template <typename Unit>
    requires std::is_base_of_v<vorn::FloatUnit<Unit>, Unit>
struct std::hash<Unit> {
    std::size_t operator()(Unit u) const noexcept { return std::hash<std::uint32_t>{}(std::bit_cast<std::uint32_t>(u.value)); }
};

template <>
struct fmt::formatter<vorn::Pixels> : fmt::formatter<float> {
    auto format(vorn::Pixels p, format_context& ctx) const
    {
        auto out = fmt::formatter<float>::format(p.value, ctx);
        return fmt::format_to(out, "px");
    }
};

template <>
struct fmt::formatter<vorn::ScaledPixels> : fmt::formatter<float> {
    auto format(vorn::ScaledPixels p, format_context& ctx) const
    {
        auto out = fmt::formatter<float>::format(p.value, ctx);
        return fmt::format_to(out, "px (scaled)");
    }
};

template <>
struct fmt::formatter<vorn::Rems> : fmt::formatter<float> {
    auto format(vorn::Rems r, format_context& ctx) const
    {
        auto out = fmt::formatter<float>::format(r.value, ctx);
        return fmt::format_to(out, "rem");
    }
};

template <>
struct fmt::formatter<vorn::DevicePixels> : fmt::formatter<std::int32_t> {
    auto format(vorn::DevicePixels p, format_context& ctx) const
    {
        auto out = fmt::formatter<std::int32_t>::format(p.value, ctx);
        return fmt::format_to(out, " px (device)");
    }
};
