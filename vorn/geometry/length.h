/*
 * Represents style lengths whose pixel value may not be known until layout. The types nest: pixels
 * or rems form an absolute length, that or a fraction forms a definite length, and that or `auto`
 * forms the outermost one. Resolving runs inwards through `to_pixels`, with the caller supplying
 * the rem size and, for fractions, the reference length. `auto` has no pixel value, so callers
 * must rule it out before they resolve.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <variant>

#include "vorn/geometry/units.h"

namespace vorn {

// A length that does not depend on a containing box: logical pixels, or rems resolved against
// the window's rem size.
class AbsoluteLength {
public:
    constexpr AbsoluteLength() : value_(Pixels{}) {}
    constexpr AbsoluteLength(Pixels p) : value_(p) {}
    constexpr AbsoluteLength(Rems r) : value_(r) {}

    constexpr bool is_pixels() const { return std::holds_alternative<Pixels>(value_); }
    constexpr bool is_rems() const { return std::holds_alternative<Rems>(value_); }
    // Null when the length is in rems. The pointer refers into this object, so it must not outlive
    // it or be kept across an assignment.
    constexpr Pixels const* pixels() const { return std::get_if<Pixels>(&value_); }
    constexpr Rems const* rems() const { return std::get_if<Rems>(&value_); }

    constexpr Pixels to_pixels(Pixels rem_size) const
    {
        if (auto const* p = pixels()) {
            return *p;
        }
        return std::get<Rems>(value_).to_pixels(rem_size);
    }
    // Compares as floats, so minus zero counts as zero here although `==` tells the two zeros
    // apart.
    constexpr bool is_zero() const
    {
        return is_pixels() ? std::get<Pixels>(value_).value == 0.0f : std::get<Rems>(value_).value == 0.0f;
    }

    // The unit is compared before the number: 0 pixels and 0 rems are unequal, though both are
    // zero.
    friend constexpr bool operator==(AbsoluteLength const&, AbsoluteLength const&) = default;

private:
    std::variant<Pixels, Rems> value_;
};

// A share of a reference length: of the parent's size in layout, of the font size for a line
// height. 0.5 is half.
struct Fraction {
    float value = 0.0f;
    friend constexpr bool operator==(Fraction a, Fraction b)
    {
        return std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
    }
};

class DefiniteLength {
public:
    constexpr DefiniteLength() : value_(AbsoluteLength{}) {}
    constexpr DefiniteLength(AbsoluteLength a) : value_(a) {}
    constexpr DefiniteLength(Pixels p) : value_(AbsoluteLength(p)) {}
    constexpr DefiniteLength(Rems r) : value_(AbsoluteLength(r)) {}
    constexpr DefiniteLength(Fraction f) : value_(f) {}

    constexpr AbsoluteLength const* absolute() const { return std::get_if<AbsoluteLength>(&value_); }
    constexpr Fraction const* fraction() const { return std::get_if<Fraction>(&value_); }

    // The length in pixels, taking `reference` as the whole for a fraction.
    constexpr Pixels to_pixels(Pixels reference, Pixels rem_size) const
    {
        // An absolute length ignores `reference`, and a fraction ignores `rem_size`: 0.25 of a
        // reference of 200 is 50 whatever the rem size.
        if (auto const* a = absolute()) {
            return a->to_pixels(rem_size);
        }
        return Pixels(std::get<Fraction>(value_).value * reference.value);
    }

    friend constexpr bool operator==(DefiniteLength const&, DefiniteLength const&) = default;

private:
    std::variant<AbsoluteLength, Fraction> value_;
};

// An empty tag. Its equality is needed so that the variant holding it can be compared; two autos
// are always equal.
struct Auto {
    friend constexpr bool operator==(Auto, Auto) = default;
};
inline constexpr Auto auto_length{};

// A length, or `auto`: left to the layout engine.
class Length {
public:
    // A default length is zero pixels, not `auto`.
    constexpr Length() : value_(DefiniteLength{}) {}
    constexpr Length(Auto) : value_(Auto{}) {}
    constexpr Length(DefiniteLength d) : value_(d) {}
    // C++ applies at most one user-defined conversion implicitly, so each inner type needs its own
    // constructor here for a plain pixel or rem value to be passed where a length is expected.
    constexpr Length(AbsoluteLength a) : value_(DefiniteLength(a)) {}
    constexpr Length(Pixels p) : value_(DefiniteLength(p)) {}
    constexpr Length(Rems r) : value_(DefiniteLength(r)) {}
    constexpr Length(Fraction f) : value_(DefiniteLength(f)) {}

    constexpr bool is_auto() const { return std::holds_alternative<Auto>(value_); }
    // Null for `auto`, so the result has to be checked before use.
    constexpr DefiniteLength const* definite() const { return std::get_if<DefiniteLength>(&value_); }

    friend constexpr bool operator==(Length const&, Length const&) = default;

private:
    std::variant<DefiniteLength, Auto> value_;
};

constexpr Fraction relative(float fraction) { return Fraction{fraction}; }
constexpr Length auto_() { return Length(Auto{}); }

}  // namespace vorn
