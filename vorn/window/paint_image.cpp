// Apart from the other primitives: the decoded image's header cannot meet the application's,
// which names the clipboard's image record the same.
#include <algorithm>
#include <cmath>

#include "util/fatal.h"
#include "util/try.h"
#include "vorn/scene/image.h"
#include "vorn/window/paint_primitives.h"

namespace vorn {

namespace {

// The part of the tile that shows `visible` of an image drawn over `image`, kept inside the tile.
AtlasTile crop_tile(AtlasTile tile, Bounds<Pixels> visible, Bounds<Pixels> image)
{
    auto const& t = tile.bounds;
    // Turns a length on the image into tile pixels by proportion: 25 of an image 100 wide, on a
    // tile 200 wide, is 50. It divides by the image's size, so paint_image must turn away empty
    // images before it gets here.
    auto scale = [](Pixels part, Pixels whole, DevicePixels tile_length) {
        return static_cast<std::int32_t>(std::round(part.value / whole.value * static_cast<float>(tile_length.value)));
    };
    std::int32_t const dx = std::clamp(scale(visible.left() - image.left(), image.size.width, t.size.width), 0, t.size.width.value);
    std::int32_t const dy = std::clamp(scale(visible.top() - image.top(), image.size.height, t.size.height), 0, t.size.height.value);
    // The extent may use only what the offset left over, since both can round up. With a tile 3
    // wide and the right half of the image visible, offset and width each round from 1.5 to 2, and
    // the width is cut to 1.
    std::int32_t const width = std::clamp(scale(visible.size.width, image.size.width, t.size.width), 0, t.size.width.value - dx);
    std::int32_t const height = std::clamp(scale(visible.size.height, image.size.height, t.size.height), 0, t.size.height.value - dy);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (__builtin_add_overflow(t.origin.x.value, dx, &x) || __builtin_add_overflow(t.origin.y.value, dy, &y)) {
        util::fatal("cropped image tile overflows");
    }
    tile.bounds = {{DevicePixels(x), DevicePixels(y)}, {DevicePixels(width), DevicePixels(height)}};
    return tile;
}

}  // namespace

util::Result<void> PaintPrimitives::paint_image(Bounds<Pixels> visible_bounds, Bounds<Pixels> image_bounds,
                                                Corners<Pixels> corner_radii,
                                                std::shared_ptr<RenderImage const> const& image,
                                                std::size_t frame_index, bool grayscale)
{
    Bounds<Pixels> const visible = visible_bounds.intersect(image_bounds);
    auto positive = [](Bounds<Pixels> const& b) { return b.size.width.value > 0.0f && b.size.height.value > 0.0f; };
    // Nothing to show counts as success. This comes before the frame check and the atlas, so a
    // hidden image costs no upload, and crop_tile never divides by zero.
    if (!positive(visible) || !positive(image_bounds)) {
        return {};
    }
    if (frame_index >= image->frame_count()) {
        util::fatal("It's the caller's job to pass a valid frame index");
    }
    // The key holds the image and the frame but no size, so one tile serves however large the
    // image is drawn. drop_image has to build the same key to find it.
    auto tile = sprite_atlas().get_or_insert_with(
        AtlasKey{ImageAtlasKey{image->id(), frame_index}}, [&]() -> util::Result<std::optional<AtlasContent>> {
            return AtlasContent{image->size(frame_index), image->as_bytes(frame_index)};
        });
    ORLITH_TRY(tile);
    if (!*tile) {
        util::fatal("Callback above only returns Some");
    }
    float const s = scale_factor();
    PolychromeSprite sprite;
    sprite.tile = visible == image_bounds ? **tile : crop_tile(**tile, visible, image_bounds);
    sprite.bounds = snapped_bounds(visible, s);
    // Radii are limited by the visible part, not the whole image, so a cropped image is rounded at
    // the edges of its crop.
    sprite.corner_radii =
        clamp_radii_for_quad_size(corner_radii, visible.size).map([s](Pixels r) { return ScaledPixels(r.value * s); });
    sprite.opacity = clamped_opacity();
    sprite.grayscale = grayscale ? 1 : 0;
    sprite.content_mask = current_mask();
    sprite.fade = scaled_sprite_fade();
    push(sprite);
    return {};
}

void PaintPrimitives::drop_image(RenderImage const& image)
{
    // Goes through all frames, as an animated image has one tile for each frame painted.
    for (std::size_t frame = 0; frame < image.frame_count(); ++frame) {
        sprite_atlas().remove(AtlasKey{ImageAtlasKey{image.id(), frame}});
    }
}

}  // namespace vorn
