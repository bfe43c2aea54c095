#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "api/projects.h"
#include "vorn/geometry/color.h"

// The seventeen cover palettes a project's designed cover is drawn in, and how a project gets one.
namespace workspace::home::cover {

struct CoverPalette {
    // The word the service sends in a project's `cover_palette_key`.
    std::string_view key;
    // The gradient's top and bottom and the genre label's ink, 0xRRGGBB.
    std::uint32_t top;
    std::uint32_t bottom;
    std::uint32_t ink;
    // What the library home colours a pinned card with.
    std::array<std::uint32_t, 3> card;
};

// In table order; the last, grey, is reached only through its own key.
extern std::array<CoverPalette, 17> const palettes;

// The palette the project names, else one picked by a hash of its id from the first sixteen.
CoverPalette const& palette_for(api::projects::Project const& project);

// 32-bit FNV-1a over the UTF-16 code units of `text`.
std::uint32_t fnv1a_utf16(std::string_view text);

// A palette colour as the framework draws it.
inline vorn::Hsla color(std::uint32_t rgb) { return vorn::rgb(rgb & 0xFFFFFF); }

}  // namespace workspace::home::cover
