#pragma once

// The three logos: the product's own, and the two sign-in marks.

#include <array>
#include <cstdint>
#include <string_view>

#include "vorn/elements/div.h"

namespace ui::icon {

enum class LogoName : std::uint8_t { Product, Google, Apple };

inline constexpr std::array<LogoName, 3> all_logos{LogoName::Product, LogoName::Google, LogoName::Apple};

std::string_view path(LogoName name);

// A logo `width` × `height` rems. The Google mark keeps its own colours; the others are tinted
// with `color` like an icon, whatever their files paint with.
struct Logo {
    float width;
    float height;
    vorn::Hsla color;
    LogoName name;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::icon
