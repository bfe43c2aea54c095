// The sprite atlas and the shelf allocator.

#include "vorn/scene/atlas.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Runs the atlas against a fake GPU that keeps records instead of pixels, then the shelf allocator
// on its own. The atlas tests pass a key and a build callback to get_or_insert_with and check the
// returned tile, the texture behind its id, and what the fake recorded. Textures are owned by the
// atlas and held only weakly by the fake, so dropping the last tile shows up as an expired
// pointer. The casts from AtlasGpuTexture to FakeTexture hold because FakeGpu makes no other type.
struct FakeTexture final : AtlasGpuTexture {
    AtlasTextureKind kind;
    Size<DevicePixels> size;
    // Keeps the target region and the byte count of an upload, not the bytes, so tests can check
    // how much was sent but not what.
    std::vector<std::pair<Bounds<DevicePixels>, std::size_t>> uploads;
    FakeTexture(AtlasTextureKind k, Size<DevicePixels> s) : kind(k), size(s) {}
    void upload(Bounds<DevicePixels> region, std::span<std::uint8_t const> bytes) override
    {
        uploads.emplace_back(region, bytes.size());
    }
    void grow(DevicePixels height) override
    {
        // The check is strict, so growing to the same height fails too. It does not stop the call:
        // the new height is stored either way, and the width stays as created.
        EXPECT_GT(height, size.height) << "a texture only grows";
        size.height = height;
    }
};

struct FakeGpu final : AtlasGpu {
    // Weak on purpose: a shared pointer here would keep released textures alive and alive() could
    // never drop. Entries are never erased, so made.size() is the number ever created.
    std::vector<std::weak_ptr<FakeTexture>> made;
    std::shared_ptr<AtlasGpuTexture> create_texture(AtlasTextureKind kind, Size<DevicePixels> size) override
    {
        auto t = std::make_shared<FakeTexture>(kind, size);
        made.push_back(t);
        return t;
    }
    std::size_t alive() const
    {
        return std::count_if(made.begin(), made.end(), [](auto const& w) { return !w.expired(); });
    }
};

Size<DevicePixels> dsize(int w, int h) { return {DevicePixels(w), DevicePixels(h)}; }

// The frame is part of the key, so two frames of one image are two entries. Tests that leave it
// out use frame 0.
AtlasKey image_key(std::uint64_t id, std::size_t frame = 0) { return {ImageAtlasKey{id, frame}}; }
// Path and a square pixel size together make the key, so a test must repeat both to reach the same
// tile.
AtlasKey svg_key(char const* path, int size) { return {SvgAtlasKey{util::SharedString(std::string_view(path)), dsize(size, size)}}; }

// Returns a builder whose captures are copies, so it may outlive these arguments; the counter
// behind calls must outlive the builder. Null means no counting. Pass 1 byte a pixel for
// monochrome keys and 4 for polychrome ones, since content shorter than its size is refused.
AtlasBuild content(Size<DevicePixels> size, int bytes_per_pixel, int* calls = nullptr)
{
    return [=]() -> util::Result<std::optional<AtlasContent>> {
        if (calls) {
            ++*calls;
        }
        // The product is formed before the cast, so it has to fit the narrower type; the largest
        // used here is 2000 × 2000 × 4 = 16,000,000.
        std::vector<std::uint8_t> bytes(std::size_t(size.width.value * size.height.value * bytes_per_pixel), 7);
        return AtlasContent{size, std::move(bytes)};
    };
}

TEST(Atlas, CachesByKeyAndBuildsOnce)
{
    auto gpu = std::make_shared<FakeGpu>();
    Atlas atlas(gpu);
    int calls = 0;
    auto a = atlas.get_or_insert_with(svg_key("icons/a.svg", 16), content(dsize(16, 16), 1, &calls));
    // A second builder sharing the same counter: a count of 1 below proves that the hit never ran
    // it.
    auto b = atlas.get_or_insert_with(svg_key("icons/a.svg", 16), content(dsize(16, 16), 1, &calls));
    // Two layers to unwrap: the result can hold an error, and the optional inside it can be empty.
    ASSERT_TRUE(a && *a && b && *b);
    EXPECT_EQ(**a, **b);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ((*a)->texture_id, (AtlasTextureId{0, AtlasTextureKind::Monochrome}));
    EXPECT_EQ((*a)->bounds.size, dsize(16, 16));
    auto texture = std::static_pointer_cast<FakeTexture>(atlas.texture((*a)->texture_id));
    // A 16-high tile still gets 64 rows, and the width is 1024 although the tile needs 16.
    EXPECT_EQ(texture->size, dsize(1024, 64));
    ASSERT_EQ(texture->uploads.size(), 1u);
    EXPECT_EQ(texture->uploads[0].second, 16u * 16u);  // one byte per monochrome pixel

    // Nothing to draw stores nothing; errors pass through.
    int empty_calls = 0;
    AtlasBuild nothing = [&]() -> util::Result<std::optional<AtlasContent>> { ++empty_calls; return std::nullopt; };
    EXPECT_FALSE(*atlas.get_or_insert_with(image_key(9), nothing));
    EXPECT_FALSE(*atlas.get_or_insert_with(image_key(9), nothing));
    // Because an empty answer leaves no entry, the same key runs its builder again: two requests,
    // two calls.
    EXPECT_EQ(empty_calls, 2);
    AtlasBuild failing = []() -> util::Result<std::optional<AtlasContent>> { return util::fail("glyph not found"); };
    auto failed = atlas.get_or_insert_with(image_key(10), failing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "glyph not found");
    // Only the svg counts; neither the empty image nor the failed one left a tile behind.
    EXPECT_EQ(atlas.tile_count(), 1u);
}

TEST(Atlas, KeysChooseTheirTextureKind)
{
    RenderGlyphParams glyph;
    EXPECT_EQ(AtlasKey{glyph}.texture_kind(), AtlasTextureKind::Monochrome);
    glyph.is_emoji = true;
    EXPECT_EQ(AtlasKey{glyph}.texture_kind(), AtlasTextureKind::Polychrome);
    // Cleared first so that the subpixel flag is judged alone; which flag wins when both are set
    // is not tested.
    glyph.is_emoji = false;
    glyph.subpixel_rendering = true;
    EXPECT_EQ(AtlasKey{glyph}.texture_kind(), AtlasTextureKind::Subpixel);
    EXPECT_EQ(image_key(1).texture_kind(), AtlasTextureKind::Polychrome);
    EXPECT_EQ(svg_key("x", 3).texture_kind(), AtlasTextureKind::Monochrome);

    Atlas atlas(std::make_shared<FakeGpu>());
    // The glyph still asks for subpixel rendering here. The statement runs in a child process, so
    // its abort does not end the test program.
    EXPECT_DEATH((void)atlas.get_or_insert_with(AtlasKey{glyph}, content(dsize(2, 2), 1)),
                 "internal error: entered unreachable code");
}

TEST(Atlas, LargeItemsGetTheirOwnTextureAndFullTexturesOpenNewOnes)
{
    auto gpu = std::make_shared<FakeGpu>();
    Atlas atlas(gpu);
    auto wide = atlas.get_or_insert_with(image_key(1), content(dsize(3000, 200), 4));
    ASSERT_TRUE(wide && *wide);
    auto texture = std::static_pointer_cast<FakeTexture>(atlas.texture((*wide)->texture_id));
    // Wider than the usual 1024, so the texture takes the tile's own width, while the height of
    // 200 rounds up to 256.
    EXPECT_EQ(texture->size, dsize(3000, 256));
    EXPECT_EQ(texture->kind, AtlasTextureKind::Polychrome);
    EXPECT_EQ(texture->uploads[0].second, 3000u * 200u * 4u);

    // Four 1024×256 frames fill a default texture; the fifth opens the next slot.
    Atlas fresh(gpu);
    std::vector<AtlasTile> tiles;
    for (int i = 0; i < 5; ++i) {
        // Each frame spans the full width, so nothing fits beside it: 4 × 256 uses up all 1024
        // rows and the fifth has nowhere to go.
        auto t = fresh.get_or_insert_with(image_key(100 + i), content(dsize(1024, 1024 / 4), 4));
        ASSERT_TRUE(t && *t);
        tiles.push_back(**t);
    }
    EXPECT_EQ(tiles[0].texture_id.index, 0u);
    EXPECT_EQ(tiles[3].texture_id.index, 0u);
    EXPECT_EQ(tiles[4].texture_id.index, 1u);
    EXPECT_NE(tiles[0].bounds.origin, tiles[1].bounds.origin);
}

TEST(Atlas, ATextureStartsAsTallAsItsFirstTileAndDoublesAsItFills)
{
    auto gpu = std::make_shared<FakeGpu>();
    Atlas atlas(gpu);
    // One emoji takes a texture of a few rows, not a whole default one.
    auto emoji = **atlas.get_or_insert_with(image_key(1), content(dsize(27, 26), 4));
    auto texture = std::static_pointer_cast<FakeTexture>(atlas.texture(emoji.texture_id));
    EXPECT_EQ(texture->size, dsize(1024, 64));

    // Rows of 100-high pictures grow it to 128, 256, 512 and 1024, in place: the tiles placed
    // earlier keep their texture and their place.
    std::vector<AtlasTile> rows;
    // Nine rows, ids 2 to 10. A row cannot sit beside the emoji, as 27 + 1000 passes 1024, so the
    // used height runs 126, 226, 326 and on to 26 + 900 = 926.
    for (std::uint64_t id = 2; id < 11; ++id) {
        rows.push_back(**atlas.get_or_insert_with(image_key(id), content(dsize(1000, 100), 4)));
        EXPECT_EQ(rows.back().texture_id, emoji.texture_id) << id;
    }
    // The pointer was taken before any growth, so seeing the new height through it shows that the
    // same texture object grew.
    EXPECT_EQ(texture->size, dsize(1024, 1024));
    EXPECT_EQ(gpu->made.size(), 1u);
    EXPECT_EQ(atlas.get_or_insert_with(image_key(1), content(dsize(27, 26), 4)).value()->bounds, emoji.bounds);
    EXPECT_EQ(rows[0].bounds.origin.y, DevicePixels(26)) << "a shelf below the emoji's";

    // Full at the default height: the next row opens a new small texture.
    auto next = **atlas.get_or_insert_with(image_key(11), content(dsize(1000, 100), 4));
    EXPECT_EQ(next.texture_id.index, 1u);
    EXPECT_EQ(std::static_pointer_cast<FakeTexture>(atlas.texture(next.texture_id))->size, dsize(1024, 128));

    // A tile taller than any default texture gets its own, and grows none of the small ones.
    Atlas other(gpu);
    auto small = **other.get_or_insert_with(image_key(1), content(dsize(10, 10), 4));
    auto tall = **other.get_or_insert_with(image_key(2), content(dsize(10, 1500), 4));
    EXPECT_NE(tall.texture_id, small.texture_id);
    EXPECT_EQ(std::static_pointer_cast<FakeTexture>(other.texture(small.texture_id))->size, dsize(1024, 64));
    EXPECT_EQ(std::static_pointer_cast<FakeTexture>(other.texture(tall.texture_id))->size, dsize(1024, 1500));
}

TEST(Atlas, ReleasingTheLastTileFreesTheTextureAndItsSlotIsReused)
{
    auto gpu = std::make_shared<FakeGpu>();
    Atlas atlas(gpu);
    // Both pictures exceed the default side of 1024, so each has a texture to itself and removing
    // its tile must free that texture.
    auto a = **atlas.get_or_insert_with(image_key(1), content(dsize(2000, 2000), 4));
    auto b = **atlas.get_or_insert_with(image_key(2), content(dsize(1500, 1500), 4));
    EXPECT_EQ(a.texture_id.index, 0u);
    EXPECT_EQ(b.texture_id.index, 1u);
    EXPECT_EQ(gpu->alive(), 2u);

    atlas.remove(image_key(1));
    atlas.remove(image_key(1));            // already gone: nothing
    atlas.remove(svg_key("never.svg", 4)); // never inserted: nothing
    EXPECT_EQ(gpu->alive(), 1u);
    EXPECT_EQ(atlas.texture(a.texture_id), nullptr);
    // An index beyond the list gives null as well, just like a freed slot.
    EXPECT_EQ(atlas.texture(AtlasTextureId{7, AtlasTextureKind::Polychrome}), nullptr);

    // At 1800 square it cannot share the 1500-square texture left in slot 1, so a new texture is
    // needed.
    auto c = **atlas.get_or_insert_with(image_key(3), content(dsize(1800, 1800), 4));
    EXPECT_EQ(c.texture_id.index, 0u);  // the freed slot, last freed first
    EXPECT_EQ(gpu->alive(), 2u);

    // Tiles in a shared texture keep it alive until the last goes.
    auto small1 = **atlas.get_or_insert_with(svg_key("s1", 10), content(dsize(10, 10), 1));
    auto small2 = **atlas.get_or_insert_with(svg_key("s2", 10), content(dsize(10, 10), 1));
    EXPECT_EQ(small1.texture_id, small2.texture_id);
    EXPECT_NE(small1.tile_id, small2.tile_id);
    atlas.remove(svg_key("s1", 10));
    EXPECT_NE(atlas.texture(small2.texture_id), nullptr);
    atlas.remove(svg_key("s2", 10));
    EXPECT_EQ(atlas.texture(small2.texture_id), nullptr);
}

TEST(Atlas, ATextureMadeForARequestThatDoesNotFitIsReleased)
{
    auto gpu = std::make_shared<FakeGpu>();
    Atlas atlas(gpu);
    auto huge = atlas.get_or_insert_with(image_key(1), content(dsize(20000, 10), 4));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message(), "failed to allocate");
    // The refusal comes before create_texture is reached, so no texture was made even briefly.
    EXPECT_EQ(gpu->made.size(), 0u);
    atlas.inspect([](AtlasTextures const& t) {
        EXPECT_TRUE(t.list(AtlasTextureKind::Polychrome).textures.empty());
        return 0;
    });
    // Index 0 shows that the failed request used up no slot.
    auto next = **atlas.get_or_insert_with(image_key(2), content(dsize(10, 10), 4));
    EXPECT_EQ(next.texture_id.index, 0u);

    // Content shorter than its size is refused instead of read past its end.
    AtlasBuild short_bytes = []() -> util::Result<std::optional<AtlasContent>> {
        // A 4×4 monochrome tile needs 16 bytes; 10 are given.
        return AtlasContent{dsize(4, 4), std::vector<std::uint8_t>(10)};
    };
    EXPECT_FALSE(atlas.get_or_insert_with(svg_key("short", 4), short_bytes));
}

TEST(ShelfAllocator, ReusesFreedRoomAndRefusesWhatDoesNotFit)
{
    ShelfAllocator shelves(dsize(100, 100));
    auto a = shelves.allocate(dsize(60, 50));
    // 60 + 40 fills the first shelf's width, and c then takes the remaining 50 rows, leaving not
    // even one pixel free.
    auto b = shelves.allocate(dsize(40, 50));
    auto c = shelves.allocate(dsize(100, 50));
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(shelves.allocate(dsize(1, 1)));
    EXPECT_FALSE(shelves.allocate(dsize(101, 1)));
    shelves.deallocate(a->id);
    shelves.deallocate(b->id);
    // With c still in place, only the upper shelf can hold this, and only if the spans of 60 and
    // 40 have become one of 100.
    auto d = shelves.allocate(dsize(100, 40));  // the two freed spans merged
    ASSERT_TRUE(d);
    EXPECT_EQ(d->origin.y, DevicePixels(0));
    shelves.deallocate(c->id);
    shelves.deallocate(d->id);
    EXPECT_TRUE(shelves.is_empty());
    // Needs all 100 rows at once, so the two 50-high shelves must have become one free area again.
    auto e = shelves.allocate(dsize(100, 100));  // emptied shelves give back their rows
    EXPECT_TRUE(e);
}

}  // namespace
}  // namespace vorn
