#pragma once

#include <cstdint>
#include <functional>

#include "vorn/geometry/units.h"

namespace vorn::layout {

// One node of a window's layout engine: the node's slot (low half) and the generation of the
// engine that made it (high half). After the engine is cleared every earlier id is stale, and
// using one stops the program.
struct LayoutId {
    std::uint64_t value = 0;

    std::uint32_t slot() const noexcept { return static_cast<std::uint32_t>(value); }
    std::uint32_t generation() const noexcept { return static_cast<std::uint32_t>(value >> 32); }
    static LayoutId make(std::uint32_t slot, std::uint32_t generation) noexcept
    {
        return {(std::uint64_t(generation) << 32) | slot};
    }
    friend bool operator==(LayoutId, LayoutId) = default;
};

// The room a layout may use along one axis.
struct AvailableSpace {
    enum class Kind : std::uint8_t { Definite, MinContent, MaxContent };
    Kind kind = Kind::MaxContent;
    Pixels amount{};

    static constexpr AvailableSpace definite(Pixels p) { return {Kind::Definite, p}; }
    static constexpr AvailableSpace min_content() { return {Kind::MinContent, {}}; }
    static constexpr AvailableSpace max_content() { return {Kind::MaxContent, {}}; }

    // Equal variants, and for definite room equal amounts (a NaN amount is never equal).
    friend constexpr bool operator==(AvailableSpace a, AvailableSpace b)
    {
        return a.kind == b.kind && (a.kind != Kind::Definite || a.amount.value == b.amount.value);
    }
};

}  // namespace vorn::layout

template <>
struct std::hash<vorn::layout::LayoutId> {
    std::size_t operator()(vorn::layout::LayoutId id) const noexcept
    {
        // A multiplicative mix: ids differ mostly in their low bits.
        return static_cast<std::size_t>(id.value * 0x9e3779b97f4a7c15ull);
    }
};
