#pragma once

// The sprite atlas: every rasterised glyph, SVG icon and image frame a window paints, packed into a
// few large textures and found again by key. The packing and the bookkeeping are here; the GPU
// textures behind them come from an `AtlasGpu` of the renderer.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"
#include "vorn/scene/atlas_types.h"
#include "vorn/scene/shelf_allocator.h"

namespace vorn {

// Index of a loaded face in the platform text system's font list.
struct FontId {
    std::size_t value = 0;
    friend constexpr auto operator<=>(FontId, FontId) = default;
};

// A glyph index within a font.
struct GlyphId {
    std::uint32_t value = 0;
    friend constexpr auto operator<=>(GlyphId, GlyphId) = default;
};

// The key of one rasterised glyph image. The text system fills it and rasterises the glyph in the
// atlas's build callback.
struct RenderGlyphParams {
    FontId font_id{};
    GlyphId glyph_id{};
    Pixels font_size{};
    // Horizontal and vertical sub-pixel offset in quarter device pixels, each 0 to 3.
    Point<std::uint8_t> subpixel_variant{};
    float scale_factor = 1.0f;
    // A colour (RGBA) bitmap rather than an alpha mask.
    bool is_emoji = false;
    bool subpixel_rendering = false;
    // 0 to 4: how much to thicken the strokes of light text.
    std::uint8_t dilation = 0;

    friend bool operator==(RenderGlyphParams const& a, RenderGlyphParams const& b)
    {
        return a.font_id == b.font_id && a.glyph_id == b.glyph_id && a.font_size.value == b.font_size.value &&
               a.subpixel_variant == b.subpixel_variant && a.scale_factor == b.scale_factor &&
               a.is_emoji == b.is_emoji && a.subpixel_rendering == b.subpixel_rendering && a.dilation == b.dilation;
    }
};

struct SvgAtlasKey {
    util::SharedString path;
    Size<DevicePixels> size;
    friend bool operator==(SvgAtlasKey const&, SvgAtlasKey const&) = default;
};

struct ImageAtlasKey {
    std::uint64_t image_id = 0;
    std::size_t frame_index = 0;
    friend bool operator==(ImageAtlasKey const&, ImageAtlasKey const&) = default;
};

// What a tile holds: a glyph, an SVG mask at one size, or one frame of a decoded image.
struct AtlasKey {
    std::variant<RenderGlyphParams, SvgAtlasKey, ImageAtlasKey> value;

    AtlasTextureKind texture_kind() const;
    friend bool operator==(AtlasKey const&, AtlasKey const&) = default;
};

struct AtlasKeyHash {
    std::size_t operator()(AtlasKey const& key) const noexcept;
};

// Pixel bytes handed to the atlas: borrowed or owned, rows packed top first (1 byte per pixel for
// monochrome, blue-green-red-alpha for polychrome).
using AtlasBytes = std::variant<std::span<std::uint8_t const>, std::vector<std::uint8_t>>;
using AtlasContent = std::pair<Size<DevicePixels>, AtlasBytes>;
// Rasterises the content of a key on a miss; nothing when there is nothing to draw.
using AtlasBuild = std::function<util::Result<std::optional<AtlasContent>>()>;

// The window's sprite atlas as painting sees it.
class PlatformAtlas {
public:
    virtual ~PlatformAtlas() = default;
    // The cached tile for the key, or the build callback's content placed and uploaded. The
    // callback runs at most once, inside the atlas's lock: it must not call back into the atlas.
    virtual util::Result<std::optional<AtlasTile>> get_or_insert_with(AtlasKey key, AtlasBuild const& build) = 0;
    // Forgets the key and frees its tile; an unknown key changes nothing.
    virtual void remove(AtlasKey const& key) = 0;
};

// One GPU texture of the atlas.
class AtlasGpuTexture {
public:
    virtual ~AtlasGpuTexture() = default;
    // Writes tightly packed rows into `region`.
    virtual void upload(Bounds<DevicePixels> region, std::span<std::uint8_t const> bytes) = 0;
    // Makes the texture `height` tall (taller than it is), keeping its pixels where they are.
    virtual void grow(DevicePixels height) = 0;
};

// Makes the GPU textures of an atlas.
class AtlasGpu {
public:
    virtual ~AtlasGpu() = default;
    virtual std::shared_ptr<AtlasGpuTexture> create_texture(AtlasTextureKind kind, Size<DevicePixels> size) = 0;
};

// The textures of one kind: slots that are empty or hold a texture, and the freed slots to reuse.
struct AtlasTexture {
    ShelfAllocator allocator;
    AtlasTextureId id;
    std::shared_ptr<AtlasGpuTexture> gpu;
    std::uint32_t live_tiles = 0;
};

struct AtlasTextureList {
    std::vector<std::optional<AtlasTexture>> textures;
    std::vector<std::uint32_t> free_list;
};

// The texture store: places tiles in textures of their kind, opening textures as needed and
// dropping a texture when its last tile goes. A texture starts as tall as its first tile needs and
// doubles in height as it fills, up to the default size: a few small pictures or an emoji keep a
// texture of a few rows, not megabytes of empty ones.
class AtlasTextures {
public:
    static constexpr std::int32_t default_texture_size = 1024;
    static constexpr std::int32_t first_texture_height = 64;
    static constexpr std::int32_t max_texture_size = 16384;

    explicit AtlasTextures(std::shared_ptr<AtlasGpu> gpu) : gpu_(std::move(gpu)) {}

    util::Result<AtlasTile> insert(AtlasTextureKind kind, Size<DevicePixels> size, std::span<std::uint8_t const> bytes);
    void remove(AtlasTile const& tile);
    std::shared_ptr<AtlasGpuTexture> texture(AtlasTextureId id) const;
    AtlasTextureList const& list(AtlasTextureKind kind) const;

private:
    AtlasTextureList& list_mut(AtlasTextureKind kind);
    // Places the tile in `texture`, growing it towards the default height when it is full.
    std::optional<ShelfAllocator::Allocation> allocate_in(AtlasTexture& texture, Size<DevicePixels> size);

    std::shared_ptr<AtlasGpu> gpu_;
    AtlasTextureList monochrome_;
    AtlasTextureList polychrome_;
};

class Atlas final : public PlatformAtlas {
public:
    explicit Atlas(std::shared_ptr<AtlasGpu> gpu) : textures_(std::move(gpu)) {}

    util::Result<std::optional<AtlasTile>> get_or_insert_with(AtlasKey key, AtlasBuild const& build) override;
    void remove(AtlasKey const& key) override;
    // The texture behind an id, held for the caller; none when its slot is empty.
    std::shared_ptr<AtlasGpuTexture> texture(AtlasTextureId id) const;
    std::size_t tile_count() const;
    // A look at the store under the lock (tests and diagnostics).
    template <typename F>
    auto inspect(F&& f) const
    {
        std::lock_guard lock(mutex_);
        return f(textures_);
    }

private:
    mutable std::mutex mutex_;
    AtlasTextures textures_;
    std::unordered_map<AtlasKey, AtlasTile, AtlasKeyHash> tiles_by_key_;
};

}  // namespace vorn
