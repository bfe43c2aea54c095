// The sprite atlas's keys, textures and tiles.

#include "vorn/scene/atlas.h"

#include <algorithm>
#include <bit>

#include "util/fatal.h"
#include "util/try.h"

namespace vorn {

namespace {

// Folds one value into a running hash. The shifts of `h` make the order of the calls count, so the
// same fields mixed in another order generally give another hash.
constexpr std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

[[noreturn]] void unreachable() { util::fatal("internal error: entered unreachable code"); }

// Views whichever alternative is held, without copying: the `AtlasBytes` must outlive the span.
std::span<std::uint8_t const> bytes_of(AtlasBytes const& bytes)
{
    return std::visit([](auto const& b) { return std::span<std::uint8_t const>(b.data(), b.size()); }, bytes);
}

}  // namespace

AtlasTextureKind AtlasKey::texture_kind() const
{
    if (auto const* glyph = std::get_if<RenderGlyphParams>(&value)) {
        // Emoji is tested first, so an emoji glyph is Polychrome even when `subpixel_rendering` is
        // also set.
        if (glyph->is_emoji) {
            return AtlasTextureKind::Polychrome;
        }
        return glyph->subpixel_rendering ? AtlasTextureKind::Subpixel : AtlasTextureKind::Monochrome;
    }
    if (std::holds_alternative<SvgAtlasKey>(value)) {
        return AtlasTextureKind::Monochrome;
    }
    return AtlasTextureKind::Polychrome;
}

std::size_t AtlasKeyHash::operator()(AtlasKey const& key) const noexcept
{
    // Starting from the alternative's index gives a glyph, an SVG and an image different seeds. A
    // field added to a key's equality should be mixed in below too, or keys differing only there
    // will collide.
    std::uint64_t h = key.value.index();
    std::visit(
        [&](auto const& k) {
            using T = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<T, RenderGlyphParams>) {
                h = mix(h, k.font_id.value);
                h = mix(h, k.glyph_id.value);
                h = mix(h, std::bit_cast<std::uint32_t>(k.font_size.value));
                // Both offsets are single bytes, so they share one word without overlapping: x =
                // 3, y = 1 gives 3 * 256 + 1 = 769.
                h = mix(h, (std::uint64_t(k.subpixel_variant.x) << 8) | k.subpixel_variant.y);
                h = mix(h, std::bit_cast<std::uint32_t>(k.scale_factor));
                // Three fields in separate bytes: an emoji without subpixel rendering and with
                // dilation 2 gives 65536 + 0 + 2 = 65538.
                h = mix(h, (std::uint64_t(k.is_emoji) << 16) | (std::uint64_t(k.subpixel_rendering) << 8) | k.dilation);
            } else if constexpr (std::is_same_v<T, SvgAtlasKey>) {
                h = mix(h, std::hash<util::SharedString>{}(k.path));
                // Width goes in the high half, height in the low. The cast to 32 unsigned bits
                // keeps a negative height from sign-extending over the width.
                h = mix(h, (std::uint64_t(std::uint32_t(k.size.width.value)) << 32) | std::uint32_t(k.size.height.value));
            } else {
                h = mix(h, k.image_id);
                h = mix(h, k.frame_index);
            }
        },
        key.value);
    return static_cast<std::size_t>(h);
}

// Only two kinds have a list. Subpixel ends in the fatal error, which is why `texture` tests for
// that kind before it asks for a list.
AtlasTextureList& AtlasTextures::list_mut(AtlasTextureKind kind)
{
    switch (kind) {
    case AtlasTextureKind::Monochrome: return monochrome_;
    case AtlasTextureKind::Polychrome: return polychrome_;
    case AtlasTextureKind::Subpixel: break;
    }
    unreachable();
}

AtlasTextureList const& AtlasTextures::list(AtlasTextureKind kind) const
{
    return const_cast<AtlasTextures*>(this)->list_mut(kind);
}

util::Result<AtlasTile> AtlasTextures::insert(AtlasTextureKind kind, Size<DevicePixels> size,
                                              std::span<std::uint8_t const> bytes)
{
    AtlasTextureList& list = list_mut(kind);
    std::size_t bytes_per_pixel = kind == AtlasTextureKind::Monochrome ? 1 : 4;
    // The sign tests come first because a negative side cast to `std::size_t` would become huge.
    // Extra bytes are accepted: a 20×10 polychrome tile needs at least 800.
    if (size.width.value <= 0 || size.height.value <= 0 ||
        bytes.size() < std::size_t(size.width.value) * std::size_t(size.height.value) * bytes_per_pixel) {
        return util::fail(fmt::format("tile content of {} bytes does not fill {}×{} pixels", bytes.size(),
                                      size.width.value, size.height.value));
    }

    std::optional<ShelfAllocator::Allocation> allocation;
    AtlasTexture* chosen = nullptr;
    // The newest textures are the likeliest to have room.
    for (auto it = list.textures.rbegin(); it != list.textures.rend() && !allocation; ++it) {
        if (*it && (allocation = allocate_in(**it, size))) {
            chosen = &**it;
        }
    }
    // Heights by example: a tile 20 high opens a texture of 64, one of 100 opens 128, one of 1500
    // opens 1500, and one of 20000 is held to 16384.
    if (!allocation) {
        // A tile taller than the default gets a texture of its own height; others start small.
        std::int32_t const height =
            size.height.value > default_texture_size
                ? std::min(size.height.value, max_texture_size)
                : std::max(first_texture_height, std::int32_t(std::bit_ceil(std::uint32_t(size.height.value))));
        Size<DevicePixels> texture_size{DevicePixels(std::clamp(size.width.value, default_texture_size, max_texture_size)),
                                        DevicePixels(height)};
        std::uint32_t index;
        bool reused = !list.free_list.empty();
        if (reused) {
            index = list.free_list.back();
            list.free_list.pop_back();
        } else {
            index = static_cast<std::uint32_t>(list.textures.size());
            list.textures.emplace_back();
        }
        // The slot stays empty and `gpu` null until the tile has its place, so a tile that cannot
        // be placed never creates a GPU texture.
        AtlasTexture texture{ShelfAllocator(texture_size), AtlasTextureId{index, kind}, nullptr, 0};
        allocation = texture.allocator.allocate(size);
        if (!allocation) {
            // Too large for any texture: give the slot back rather than keep an empty texture.
            if (reused) {
                list.free_list.push_back(index);
            } else {
                list.textures.pop_back();
            }
            return util::fail("failed to allocate");
        }
        texture.gpu = gpu_->create_texture(kind, texture_size);
        list.textures[index] = std::move(texture);
        // Points at the stored texture, not the moved-from local. The vector does not grow again
        // in this call, so the pointer stays valid.
        chosen = &*list.textures[index];
    }

    AtlasTextureId id = chosen->id;
    if (id.index >= list.textures.size() || !list.textures[id.index]) {
        return util::fail("allocated tile refers to a missing texture");
    }
    // Paired with the decrement in `remove`; the texture is dropped when the count returns to
    // zero.
    ++chosen->live_tiles;
    AtlasTile tile{id, TileId{allocation->id}, 0, {allocation->origin, size}};
    chosen->gpu->upload(tile.bounds, bytes.first(std::size_t(size.width.value) * std::size_t(size.height.value) *
                                                 bytes_per_pixel));
    return tile;
}

std::optional<ShelfAllocator::Allocation> AtlasTextures::allocate_in(AtlasTexture& texture, Size<DevicePixels> size)
{
    auto allocation = texture.allocator.allocate(size);
    // Growing adds height only, so a tile wider than the texture, or taller than the default size,
    // must not trigger it: the texture would grow for nothing.
    bool const could_fit = size.width.value <= texture.allocator.size().width.value &&
                           size.height.value <= default_texture_size;
    while (!allocation && could_fit && texture.allocator.size().height.value < default_texture_size) {
        DevicePixels const taller(std::min(texture.allocator.size().height.value * 2, default_texture_size));
        // The GPU texture grows before the allocator, so no tile is placed in rows that do not
        // exist yet. Heights double, 64 to 128 and so on, stopping at 1024.
        texture.gpu->grow(taller);
        texture.allocator.grow_height(taller);
        allocation = texture.allocator.allocate(size);
    }
    return allocation;
}

void AtlasTextures::remove(AtlasTile const& tile)
{
    AtlasTextureList& list = list_mut(tile.texture_id.kind);
    for (auto& slot : list.textures) {
        if (!slot || slot->id != tile.texture_id) {
            continue;
        }
        slot->allocator.deallocate(tile.tile_id.value);
        if (--slot->live_tiles == 0) {
            // The index is read and queued before the reset, which destroys the id along with the
            // allocator.
            list.free_list.push_back(slot->id.index);
            slot.reset();
        }
        return;
    }
}

std::shared_ptr<AtlasGpuTexture> AtlasTextures::texture(AtlasTextureId id) const
{
    if (id.kind == AtlasTextureKind::Subpixel) {
        return nullptr;
    }
    AtlasTextureList const& l = list(id.kind);
    if (id.index >= l.textures.size() || !l.textures[id.index]) {
        return nullptr;
    }
    return l.textures[id.index]->gpu;
}

util::Result<std::optional<AtlasTile>> Atlas::get_or_insert_with(AtlasKey key, AtlasBuild const& build)
{
    std::lock_guard lock(mutex_);
    if (auto it = tiles_by_key_.find(key); it != tiles_by_key_.end()) {
        return it->second;
    }
    // An error or an empty result leaves nothing in the map, so the next request for the key
    // builds again.
    auto content = build();
    ORLITH_TRY(content);
    if (!*content) {
        return std::optional<AtlasTile>{};
    }
    auto& [size, bytes] = **content;
    // `bytes` may be owned by `content`, which lives until the upload inside `insert` has
    // returned. The key is still needed here and is moved only afterwards.
    auto tile = textures_.insert(key.texture_kind(), size, bytes_of(bytes));
    ORLITH_TRY(tile);
    tiles_by_key_.emplace(std::move(key), *tile);
    return std::optional<AtlasTile>(*tile);
}

void Atlas::remove(AtlasKey const& key)
{
    std::lock_guard lock(mutex_);
    auto it = tiles_by_key_.find(key);
    if (it == tiles_by_key_.end()) {
        return;
    }
    // Copied out because erasing the entry destroys the tile that `it` points to.
    AtlasTile tile = it->second;
    tiles_by_key_.erase(it);
    textures_.remove(tile);
}

// The lock covers only the lookup; the returned pointer keeps the texture alive even if its last
// tile is removed afterwards.
std::shared_ptr<AtlasGpuTexture> Atlas::texture(AtlasTextureId id) const
{
    std::lock_guard lock(mutex_);
    return textures_.texture(id);
}

std::size_t Atlas::tile_count() const
{
    std::lock_guard lock(mutex_);
    return tiles_by_key_.size();
}

}  // namespace vorn
