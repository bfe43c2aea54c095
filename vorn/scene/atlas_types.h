#pragma once

#include <cstdint>

#include "vorn/geometry/geometry.h"

namespace vorn {

// What an atlas texture holds: 8-bit coverage masks, colour pixels, or per-channel coverage.
enum class AtlasTextureKind : std::uint32_t { Monochrome = 0, Polychrome = 1, Subpixel = 2 };

// A texture's slot in the list of its kind. Slots are reused after their texture is freed, so an
// id may name a different texture later.
struct AtlasTextureId {
    std::uint32_t index = 0;
    AtlasTextureKind kind = AtlasTextureKind::Monochrome;
    friend constexpr bool operator==(AtlasTextureId, AtlasTextureId) = default;
};

// The allocator's id of one allocation, unique within its texture.
struct TileId {
    std::uint32_t value = 0;
    friend constexpr auto operator<=>(TileId, TileId) = default;
};

// Where one rasterised item lives: a texture and the rectangle inside it (the content's own size).
struct AtlasTile {
    AtlasTextureId texture_id{};
    TileId tile_id{};
    std::uint32_t padding = 0;
    Bounds<DevicePixels> bounds{};
    friend constexpr bool operator==(AtlasTile const&, AtlasTile const&) = default;
};

static_assert(sizeof(AtlasTextureId) == 8);
static_assert(sizeof(AtlasTile) == 32);
static_assert(offsetof(AtlasTile, tile_id) == 8);
static_assert(offsetof(AtlasTile, bounds) == 16);

}  // namespace vorn
