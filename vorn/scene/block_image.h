#pragma once

// The scene's own view of a block it keeps from frame to frame: the block's primitives copied once,
// unmoved, into the block's draw order, so that a frame that only moves the block files its
// entries and leaves each record to be made once, in place, when the scene is finished.

#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "vorn/scene/scene.h"

namespace vorn {

// The key a finished list is sorted by: the draw order, then for sprites the tile id.
template <typename T>
std::uint64_t sort_key(T const& primitive, DrawOrder order)
{
    std::uint64_t key = std::uint64_t{order} << 32;
    if constexpr (requires { primitive.tile.tile_id; }) {
        key |= primitive.tile.tile_id.value;
    }
    return key;
}

template <typename T>
std::uint64_t sort_key(T const& primitive)
{
    return sort_key(primitive, primitive.order);
}

// One operation of the block in push order, as a push reads it: what it is, which part pushed it,
// and where it lies before that part's move (a layer's bounds; a primitive's and its mask). A
// primitive whose mask leaves nothing of it by an eighth of a pixel or more shows nothing wherever
// the block is moved without scaling it much: it is `Hidden`, and has no record in the image.
struct BlockStep {
    enum class What : std::uint8_t { Primitive, Hidden, StartLayer, EndLayer };
    What what = What::Primitive;
    PrimitiveKind kind = PrimitiveKind::Quad;
    std::uint32_t part = 0;
    Bounds<ScaledPixels> bounds{};
    Bounds<ScaledPixels> mask{};
};

// One kind's primitives of the block, in the block's draw order: stably by their order above the
// block's height (held in each record's `order`), then, for sprites, by tile.
template <typename T>
struct BlockKind {
    std::vector<T> records;
    // The part that pushed each record, and its place among the kind's primitives in push order.
    std::vector<std::uint32_t> parts;
    std::vector<std::uint32_t> pushed_at;
    // The inverse of `pushed_at`.
    std::vector<std::uint32_t> drawn_at;
};

// What of one part's primitives shows before its move: the rectangle around their visible
// bounds and the least side of any; `all` is false when some primitive shows too little to tell,
// neither a side of an eighth of a pixel nor hidden.
struct PartShown {
    Bounds<ScaledPixels> around{};
    float least = 0;
    bool all = true;
};

struct BlockImage {
    // The recordings it was made from, part by part.
    std::vector<std::span<RecordedOperation const>> sources;
    std::vector<PartShown> shown;
    std::vector<BlockStep> steps;
    std::size_t hidden = 0;
    std::tuple<BlockKind<Shadow>, BlockKind<Quad>, BlockKind<Path<ScaledPixels>>, BlockKind<Underline>,
               BlockKind<MonochromeSprite>, BlockKind<SubpixelSprite>, BlockKind<PolychromeSprite>,
               BlockKind<PaintSurface>>
        kinds;

    template <typename T>
    BlockKind<T> const& kind() const { return std::get<BlockKind<T>>(kinds); }

    // The image of `parts` whose entries take `entries` (see `BlockOrders`); none for no entries.
    static std::shared_ptr<BlockImage const> of(std::span<BlockPart const> parts, std::span<DrawOrder const> entries);
    // Whether `parts` are the recordings it was made from.
    bool made_from(std::span<BlockPart const> parts) const;
};

}  // namespace vorn
