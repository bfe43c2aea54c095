#pragma once

#include <cstdint>

#include "vorn/geometry/geometry.h"

namespace vorn {

// A window's bounds with their kind. For a maximised or full-screen window the rectangle is the
// frame it returns to.
struct WindowBounds {
    enum class Kind : std::uint32_t { Windowed = 0, Maximized = 1, Fullscreen = 2 };
    Kind kind = Kind::Windowed;
    Bounds<Pixels> bounds{};

    static WindowBounds windowed(Bounds<Pixels> bounds) { return {Kind::Windowed, bounds}; }
    static WindowBounds maximized(Bounds<Pixels> bounds) { return {Kind::Maximized, bounds}; }
    static WindowBounds fullscreen(Bounds<Pixels> bounds) { return {Kind::Fullscreen, bounds}; }
    friend bool operator==(WindowBounds const&, WindowBounds const&) = default;
};

}  // namespace vorn
