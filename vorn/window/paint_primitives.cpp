// The paint operations elements call: device pixels, masks and opacity applied, primitives pushed.

#include "vorn/window/paint_primitives.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "util/fatal.h"
#include "util/try.h"
#include "vorn/app/app.h"
#include "vorn/scene/svg_renderer.h"
#include "vorn/text/text_system.h"

namespace vorn {

// Scales first and rounds after: 3.4 at scale 1.5 is 5.1, which snaps to 5. Rounding the logical
// value first would lose the finer device grid.
float snap(float logical, float scale_factor) { return snap_to_device(logical * scale_factor); }

ScaledPixels snapped_length(Pixels length, float scale_factor)
{
    // Zero has to leave early, or the minimum of one pixel below would give a border to quads that
    // asked for none. A width of 0.3 at scale 1 snaps to 0 and is then lifted to 1.
    if (length.value == 0.0f) {
        return ScaledPixels(0.0f);
    }
    return ScaledPixels(std::max(snap(std::max(length.value, 0.0f), scale_factor), 1.0f));
}

// Snaps the two corners, not an origin and a size, so neighbours that share a logical edge share a
// device edge. At scale 1.5, the spans 0 to 1 and 1 to 2 become 0 to 1 and 1 to 3, with no gap or
// overlap. Unlike snapped_length, a thin box may end up with no width at all.
Bounds<ScaledPixels> snapped_bounds(Bounds<Pixels> bounds, float scale_factor)
{
    Point<ScaledPixels> origin{ScaledPixels(snap(bounds.left().value, scale_factor)),
                               ScaledPixels(snap(bounds.top().value, scale_factor))};
    Point<ScaledPixels> far{ScaledPixels(snap(bounds.right().value, scale_factor)),
                            ScaledPixels(snap(bounds.bottom().value, scale_factor))};
    // Holding the far corner at or past the origin turns a negative size into an empty box.
    return Bounds<ScaledPixels>::from_corners(origin, far.max(origin));
}

// Floors the near corner and ceils the far one: 0.4 to 1.2 at scale 1 becomes 0 to 2. Masks,
// layers and shadows use this, so that a partly covered pixel at their edge is not cut off.
Bounds<ScaledPixels> outward_bounds(Bounds<Pixels> bounds, float scale_factor)
{
    Point<ScaledPixels> origin{ScaledPixels(std::floor(bounds.left().value * scale_factor)),
                               ScaledPixels(std::floor(bounds.top().value * scale_factor))};
    Point<ScaledPixels> far{ScaledPixels(std::ceil(bounds.right().value * scale_factor)),
                            ScaledPixels(std::ceil(bounds.bottom().value * scale_factor))};
    return Bounds<ScaledPixels>::from_corners(origin, far.max(origin));
}

namespace {

Corners<ScaledPixels> scaled(Corners<Pixels> radii, float s)
{
    return radii.map([s](Pixels r) { return ScaledPixels(r.value * s); });
}

bool has_area(Bounds<ScaledPixels> const& b) { return b.size.width.value > 0.0f && b.size.height.value > 0.0f; }

// The inside of a hollow quad that no strip needs to cover. Each side is inset by its border and
// one pixel more; on one axis the rounded corners reach further in, so that axis is inset past
// them too. The axis choice that leaves the larger hole wins.
Bounds<ScaledPixels> quad_hole(Quad const& quad)
{
    auto const& w = quad.border_widths;
    auto const& r = quad.corner_radii;
    float const one = 1.0f;
    Edges<float> border{w.top.value + one, w.right.value + one, w.bottom.value + one, w.left.value + one};
    Edges<float> cornered{std::max({w.top.value, r.top_left.value, r.top_right.value}) + one,
                          std::max({w.right.value, r.top_right.value, r.bottom_right.value}) + one,
                          std::max({w.bottom.value, r.bottom_right.value, r.bottom_left.value}) + one,
                          std::max({w.left.value, r.bottom_left.value, r.top_left.value}) + one};
    // The result may have a negative size when the insets exceed the quad, which area() and the
    // caller's has_area() both allow for.
    auto hole = [&](float left, float right, float top, float bottom) {
        Bounds<ScaledPixels> b = quad.bounds;
        return Bounds<ScaledPixels>{{b.left() + ScaledPixels(left), b.top() + ScaledPixels(top)},
                                    {b.size.width - ScaledPixels(left + right), b.size.height - ScaledPixels(top + bottom)}};
    };
    // Each side is held at zero before multiplying, otherwise two negative sides, such as -4 and
    // -5, would pass for a hole of 20.
    auto area = [](Bounds<ScaledPixels> const& b) {
        return std::max(b.size.width.value, 0.0f) * std::max(b.size.height.value, 0.0f);
    };
    // For a quad of 100 by 40 with borders of 1 and radii of 8, the plain inset is 2 and the
    // cornered one 9. Insetting the sides past the corners leaves 82 by 36, or 2952; insetting top
    // and bottom leaves 96 by 22, or 2112, so the first is chosen.
    Bounds<ScaledPixels> across = hole(cornered.left, cornered.right, border.top, border.bottom);
    Bounds<ScaledPixels> down = hole(border.left, border.right, cornered.top, cornered.bottom);
    return area(across) > area(down) ? across : down;
}

}  // namespace

ContentMask<Pixels> PaintPrimitives::content_mask() const
{
    if (content_masks_.empty()) {
        return {{{}, viewport_size()}};
    }
    // The top entry is enough on its own, because with_content_mask intersects each mask with the
    // one in force before pushing it.
    return content_masks_.back();
}

ContentMask<ScaledPixels> PaintPrimitives::current_mask() const
{
    return {outward_bounds(content_mask().bounds, scale_factor())};
}

float PaintPrimitives::clamped_opacity() const { return std::clamp(element_opacity_, 0.0f, 1.0f); }

Hsla PaintPrimitives::with_opacity(Hsla color) const
{
    color.a *= clamped_opacity();
    return color;
}

SpriteFade PaintPrimitives::scaled_sprite_fade() const
{
    // A default SpriteFade stands for no fade. A real one is scaled but not snapped, so its edge
    // may lie between device pixels.
    if (!sprite_fade_) {
        return {};
    }
    float const s = scale_factor();
    return {ScaledPixels(sprite_fade_->end.value * s), ScaledPixels(sprite_fade_->width.value * s)};
}

void PaintPrimitives::push(Primitive primitive)
{
    // Under no opacity nothing shows: the scene is spared the primitive, which it would otherwise
    // file and sort with the rest (a row's hidden buttons wait at no opacity for the pointer).
    if (clamped_opacity() <= 0.0f) {
        return;
    }
    // The scene scale comes last, on a finished device-pixel record, so the paint methods can
    // build their primitives as if there were none. Code that goes to the scene directly must
    // apply the scale itself, as push_layer does, or check that there is none, as paint_quads
    // does.
    if (SceneScale const* scale = scene().current_scale()) {
        scale->apply(primitive);
    }
    scene().push_primitive(std::move(primitive));
}

Quad PaintPrimitives::quad_record(PaintQuad const& paint) const
{
    float const s = scale_factor();
    Quad quad;
    quad.border_style = paint.border_style;
    quad.bounds = snapped_bounds(paint.bounds, s);
    quad.border_widths = paint.border_widths.map([s](Pixels w) { return snapped_length(w, s); });
    quad.corner_radii = scaled(paint.corner_radii, s);
    quad.content_mask = current_mask();
    quad.background = paint.background;
    // The solid colour and the gradient stops are all faded, whichever the background uses, so its
    // kind need not be looked at here.
    quad.background.solid = with_opacity(quad.background.solid);
    for (LinearColorStop& stop : quad.background.colors) {
        stop.color = with_opacity(stop.color);
    }
    quad.border_color = with_opacity(paint.border_color);
    return quad;
}

void PaintPrimitives::paint_quads(PaintQuad const& look, std::span<Bounds<Pixels> const> places)
{
    if (look.background.is_transparent() || clamped_opacity() <= 0.0f) {
        // Only a border shows, or nothing: the strips and the checks are paint_quad's.
        for (Bounds<Pixels> const& place : places) {
            PaintQuad each = look;
            each.bounds = place;
            paint_quad(each);
        }
        return;
    }
    float const s = scale_factor();
    // Mask, colours, radii and border widths are worked out once and copied for each place. The
    // bounds in `look` don't matter, as the loop overwrites them.
    Quad const quad = quad_record(look);
    Scene& target = scene();
    bool const scaled = target.current_scale() != nullptr;
    for (Bounds<Pixels> const& place : places) {
        Quad each = quad;
        each.bounds = snapped_bounds(place, s);
        // push() is needed only for the scene scale: its other task, dropping what has no opacity,
        // was settled by the test at the top. Without a scale the quad goes straight to the scene
        // and skips the detour through Primitive.
        if (scaled) {
            push(each);
        } else {
            target.push_quad(std::move(each));
        }
    }
}

void PaintPrimitives::paint_quad(PaintQuad const& paint)
{
    Quad const quad = quad_record(paint);
    ContentMask<ScaledPixels> const mask = quad.content_mask;

    // Tested on the record, whose colours already carry the element opacity. A filled quad has to
    // shade its inside anyway, so it goes out whole.
    if (!quad.background.is_transparent()) {
        push(quad);
        return;
    }
    // Only the border shows: four strips around the hole keep the GPU from shading the inside.
    Bounds<ScaledPixels> const hole = quad_hole(quad);
    // A quad too small for a hole, or with borders or corners that fill it, is pushed in one
    // piece.
    if (!has_area(hole)) {
        push(quad);
        return;
    }
    Bounds<ScaledPixels> const b = quad.bounds;
    // Top and bottom strips take the full width, left and right only the height of the hole, so no
    // pixel is covered twice and a translucent border does not darken where strips meet. Around an
    // 82 by 36 hole in a 100 by 40 quad they cover 1048 pixels instead of 4000.
    Bounds<ScaledPixels> const strips[] = {
        Bounds<ScaledPixels>::from_corners(b.origin, {b.right(), hole.top()}),
        Bounds<ScaledPixels>::from_corners({b.left(), hole.bottom()}, b.lower_right()),
        Bounds<ScaledPixels>::from_corners({b.left(), hole.top()}, hole.lower_left()),
        Bounds<ScaledPixels>::from_corners(hole.upper_right(), {b.right(), hole.bottom()}),
    };
    for (Bounds<ScaledPixels> const& strip : strips) {
        Bounds<ScaledPixels> const clipped = strip.intersect(mask.bounds);
        if (has_area(clipped)) {
            // Each part keeps the bounds, radii and borders of the whole quad, and only its mask
            // is narrowed to the strip. Shrinking the bounds instead would draw a border around
            // every strip.
            Quad part = quad;
            part.content_mask = {clipped};
            push(part);
        }
    }
}

void PaintPrimitives::paint_drop_shadows(Bounds<Pixels> bounds, Corners<Pixels> corner_radii,
                                         std::span<BoxShadow const> shadows)
{
    float const s = scale_factor();
    for (BoxShadow const& box : shadows) {
        // This method and paint_inset_shadows each skip the other's kind, so a caller can hand the
        // same list to both and have each shadow painted once.
        if (box.inset) {
            continue;
        }
        Pixels const spread = box.spread_radius;
        // Spread pushes every side outward: an element 100 wide with a spread of 4 casts a shadow
        // 108 wide that starts 4 further left, before the offset is added.
        Bounds<Pixels> rect{{bounds.left() + box.offset.x - spread, bounds.top() + box.offset.y - spread},
                            {bounds.size.width + spread * 2.0f, bounds.size.height + spread * 2.0f}};
        Shadow shadow;
        shadow.blur_radius = ScaledPixels(box.blur_radius.value * s);
        shadow.bounds = outward_bounds(rect, s);
        shadow.corner_radii = scaled(corner_radii, s);
        shadow.content_mask = current_mask();
        shadow.color = with_opacity(box.color);
        // The element's own outline travels with the shadow's, as the two differ once there is an
        // offset or spread.
        shadow.element_bounds = outward_bounds(bounds, s);
        shadow.element_corner_radii = scaled(corner_radii, s);
        shadow.inset = 0;
        push(shadow);
    }
}

void PaintPrimitives::paint_inset_shadows(Bounds<Pixels> bounds, Corners<Pixels> corner_radii,
                                          std::span<BoxShadow const> shadows)
{
    float const s = scale_factor();
    for (BoxShadow const& box : shadows) {
        if (!box.inset) {
            continue;
        }
        Pixels const spread = box.spread_radius;
        // Here spread moves the sides inward. A spread of more than half the element gives a
        // negative size, which outward_bounds turns into an empty box.
        Bounds<Pixels> rect{{bounds.left() + box.offset.x + spread, bounds.top() + box.offset.y + spread},
                            {bounds.size.width - spread * 2.0f, bounds.size.height - spread * 2.0f}};
        Shadow shadow;
        shadow.blur_radius = ScaledPixels(box.blur_radius.value * s);
        shadow.bounds = outward_bounds(rect, s);
        // The corners shrink along with the sides and stop at square: a radius of 8 with a spread
        // of 3 becomes 5, and with a spread of 10 it becomes 0. The subtraction is done in logical
        // pixels, before scaling.
        shadow.corner_radii = corner_radii.map([&](Pixels r) { return ScaledPixels(std::max(r - spread, px(0)).value * s); });
        shadow.content_mask = current_mask();
        shadow.color = with_opacity(box.color);
        shadow.element_bounds = outward_bounds(bounds, s);
        shadow.element_corner_radii = scaled(corner_radii, s);
        shadow.inset = 1;
        push(shadow);
    }
}

// Only builds the record; pushing it is left to the caller, as paint_strikethrough does.
Underline PaintPrimitives::underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style)
{
    float const s = scale_factor();
    ScaledPixels const thickness = snapped_length(style.thickness, s);
    Underline line;
    // A wavy line gets three times its thickness in height to make room for the wave: a thickness
    // of 1 at scale 2 gives a box 6 device pixels high. The thickness stored below stays 2.
    line.bounds = {{ScaledPixels(snap(origin.x.value, s)), ScaledPixels(snap(origin.y.value, s))},
                   {snapped_length(width, s), style.wavy ? thickness * 3.0f : thickness}};
    line.content_mask = current_mask();
    line.color = style.color ? with_opacity(*style.color) : transparent_black();
    line.thickness = thickness;
    line.wavy = style.wavy ? 1 : 0;
    return line;
}

void PaintPrimitives::paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style)
{
    // A strikethrough is a straight underline at another height, so it shares the snapping and the
    // minimum of one device pixel.
    push(underline(origin, width, UnderlineStyle{style.thickness, style.color, false}));
}

bool PaintPrimitives::subpixel_glyphs(FontId font_id, Pixels font_size)
{
    // Both conditions outrank the hint, so even an explicit Subpixel falls back to grayscale when
    // the background is not opaque or the platform window does not draw such sprites.
    if (!opaque_background_ || !platform_subpixel_) {
        return false;
    }
    switch (glyph_hint_) {
    case GlyphRenderingHint::Subpixel:
        return true;
    case GlyphRenderingHint::Grayscale:
        return false;
    case GlyphRenderingHint::Automatic:
        return text_system().platform()->recommended_rendering_mode(font_id, font_size) == TextRenderingMode::Subpixel;
    }
    return false;
}

namespace {

using GlyphTile = std::optional<std::pair<AtlasTile, Bounds<DevicePixels>>>;

struct GlyphParamsHash {
    std::size_t operator()(RenderGlyphParams const& p) const noexcept
    {
        // Packs the small fields side by side without overlap: the variant in the low 16 bits,
        // then one bit each for emoji and subpixel, and the dilation from bit 18 up. Variant x of
        // 3 with subpixel rendering and a dilation of 1 gives 3 + 131072 + 262144 = 393219.
        std::uint64_t const flags = std::uint64_t{p.subpixel_variant.x} | (std::uint64_t{p.subpixel_variant.y} << 8) |
                                    (std::uint64_t{p.is_emoji} << 16) | (std::uint64_t{p.subpixel_rendering} << 17) |
                                    (std::uint64_t{p.dilation} << 18);
        std::uint64_t h = (static_cast<std::uint64_t>(p.font_id.value) << 32) ^ p.glyph_id.value;
        h = h * 0x9e3779b97f4a7c15ull ^ ((std::uint64_t{std::bit_cast<std::uint32_t>(p.font_size.value)} << 32) |
                                         std::bit_cast<std::uint32_t>(p.scale_factor));
        h = h * 0x9e3779b97f4a7c15ull ^ flags;
        // Folds high bits into the low ones, which matters for tables that choose a bucket by the
        // low bits alone.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

}  // namespace

// The tiles of the glyphs this painter has drawn, found again without the text system's and the
// atlas's locks and keyed lookups: a frame paints hundreds of glyphs, nearly all seen before.
// Glyph tiles stay in an atlas for its life, so the record only restarts with another atlas.
struct PaintPrimitives::GlyphTiles {
    // Only compared, never read through. A new atlas at the old address would look like the same
    // one, and its glyphs would be drawn from stale tiles, so forget_glyph_tiles() has to be
    // called on such a switch.
    PlatformAtlas const* atlas = nullptr;
    std::unordered_map<RenderGlyphParams, GlyphTile, GlyphParamsHash> tiles;
};

// Leaves the pointer null; the next glyph_tile() call starts a fresh record.
void PaintPrimitives::forget_glyph_tiles() { glyph_tiles_.reset(); }

// Looks in the painter's own record first, then asks the text system for the glyph's extent, then
// the atlas for its tile. An empty optional means the glyph has nothing to draw, which is not a
// failure.
util::Result<std::optional<std::pair<AtlasTile, Bounds<DevicePixels>>>> PaintPrimitives::glyph_tile(
    RenderGlyphParams const& params)
{
    PlatformAtlas& atlas = sprite_atlas();
    if (!glyph_tiles_ || glyph_tiles_->atlas != &atlas) {
        glyph_tiles_ = std::make_unique<GlyphTiles>();
        glyph_tiles_->atlas = &atlas;
    }
    if (auto found = glyph_tiles_->tiles.find(params); found != glyph_tiles_->tiles.end()) {
        return found->second;
    }
    TextSystem& text = text_system();
    auto raster_bounds = text.raster_bounds(params);
    // Failures return before anything is recorded, so the glyph is tried again the next time it is
    // painted.
    ORLITH_TRY(raster_bounds);
    GlyphTile found;
    // A glyph without pixels, such as a space, takes no atlas room. `found` stays empty and is
    // still recorded below, so the text system is not asked about it again.
    if (raster_bounds->size.width.value > 0 && raster_bounds->size.height.value > 0) {
        auto tile = atlas.get_or_insert_with(AtlasKey{params}, [&]() -> util::Result<std::optional<AtlasContent>> {
            auto glyph = text.rasterize_glyph(params, *raster_bounds);
            ORLITH_TRY(glyph);
            return AtlasContent{glyph->first, std::move(glyph->second)};
        });
        ORLITH_TRY(tile);
        if (!*tile) {
            util::fatal("Callback above only errors or returns Some");
        }
        found = std::pair{**tile, *raster_bounds};
    }
    glyph_tiles_->tiles.emplace(params, found);
    return found;
}

// Defined here because GlyphTiles and SvgRenderer are incomplete in the header, and destroying the
// unique_ptrs that hold them needs the full types.
PaintPrimitives::PaintPrimitives() = default;
PaintPrimitives::~PaintPrimitives() = default;

namespace {

// Places a tile at one device pixel per tile pixel. The raster origin is the offset from the
// glyph's origin to the bitmap's corner: from (20, 50), with an offset of (1, -12) and a tile of 8
// by 12, the box runs from (21, 38) to (29, 50).
Bounds<ScaledPixels> tile_bounds_at(Point<float> device_origin, AtlasTile const& tile, Bounds<DevicePixels> raster)
{
    return {{ScaledPixels(device_origin.x + static_cast<float>(raster.origin.x.value)),
             ScaledPixels(device_origin.y + static_cast<float>(raster.origin.y.value))},
            {ScaledPixels(static_cast<float>(tile.bounds.size.width.value)),
             ScaledPixels(static_cast<float>(tile.bounds.size.height.value))}};
}

}  // namespace

util::Result<void> PaintPrimitives::paint_glyph(Point<Pixels> origin, FontId font_id, GlyphId glyph_id,
                                                Pixels font_size, Hsla color)
{
    // push() would drop the sprite anyway; leaving here also spares the rasterising and the atlas
    // room.
    if (clamped_opacity() <= 0.0f) {
        return {};
    }
    float const s = scale_factor();
    // Quarter device pixels across: at most four rasterisations of a glyph per size.
    float const quarters = snap_to_device(origin.x.value * s * 4.0f) / 4.0f;
    // Splits the position into a whole pixel and a quarter. An x of 10.3 at scale 1.5 is 15.45,
    // which rounds to 15.5: pixel 15, variant 2. Floor keeps the quarter positive left of zero, so
    // -0.25 is pixel -1, variant 3.
    float const whole_x = std::floor(quarters);
    float const whole_y = snap(origin.y.value, s);

    RenderGlyphParams params;
    params.font_id = font_id;
    params.glyph_id = glyph_id;
    params.font_size = font_size;
    // Quarters are exact in a float, so the cast yields 0 to 3 with no rounding loss. The vertical
    // variant stays 0 because y was snapped to a whole pixel.
    params.subpixel_variant = {static_cast<std::uint8_t>((quarters - whole_x) * 4.0f), 0};
    params.scale_factor = s;
    params.subpixel_rendering = subpixel_glyphs(font_id, font_size);
    // The one way colour affects the tile. The colour itself is applied to the sprite, so text in
    // several colours shares tiles wherever the dilation is the same.
    params.dilation = text_system().platform()->glyph_dilation_for_color(color);
    auto tile = glyph_tile(params);
    ORLITH_TRY(tile);
    if (!*tile) {
        return {};
    }
    auto const& [atlas_tile, raster] = **tile;
    MonochromeSprite sprite;
    sprite.bounds = tile_bounds_at({whole_x, whole_y}, atlas_tile, raster);
    sprite.content_mask = current_mask();
    sprite.color = with_opacity(color);
    sprite.tile = atlas_tile;
    sprite.transformation = TransformationMatrix::unit();
    sprite.fade = scaled_sprite_fade();
    // The kind of sprite must match how the tile was rasterised, so this reads the flag in the key
    // instead of asking again. The two records carry the same fields.
    if (params.subpixel_rendering) {
        push(SubpixelSprite{sprite.order, sprite.pad, sprite.bounds, sprite.content_mask, sprite.color, sprite.tile,
                            sprite.transformation, sprite.fade});
    } else {
        push(sprite);
    }
    return {};
}

util::Result<void> PaintPrimitives::paint_emoji(Point<Pixels> origin, FontId font_id, GlyphId glyph_id,
                                                Pixels font_size)
{
    float const s = scale_factor();
    RenderGlyphParams params;
    params.font_id = font_id;
    params.glyph_id = glyph_id;
    params.font_size = font_size;
    params.scale_factor = s;
    // Part of the key, so an emoji tile is never mistaken for a plain glyph's. Variant, subpixel
    // and dilation keep their defaults, as an emoji is placed on whole pixels in both directions.
    params.is_emoji = true;
    auto tile = glyph_tile(params);
    ORLITH_TRY(tile);
    if (!*tile) {
        return {};
    }
    auto const& [atlas_tile, raster] = **tile;
    PolychromeSprite sprite;
    sprite.bounds = tile_bounds_at({snap(origin.x.value, s), snap(origin.y.value, s)}, atlas_tile, raster);
    sprite.content_mask = current_mask();
    // No text colour is passed in for an emoji, so the opacity goes into the sprite itself and not
    // into a colour's alpha.
    sprite.opacity = clamped_opacity();
    sprite.tile = atlas_tile;
    sprite.fade = scaled_sprite_fade();
    push(sprite);
    return {};
}

SvgRenderer const& PaintPrimitives::svg_renderer(App& app)
{
    // Comparing pointers is reliable because svg_assets_ shares ownership of the source: while it
    // is held, no other source can take its address. A reference returned earlier ends when the
    // renderer is replaced.
    if (!svg_renderer_ || svg_assets_ != app.asset_source()) {
        svg_assets_ = app.asset_source();
        svg_renderer_ = std::make_unique<SvgRenderer>(svg_assets_);
    }
    return *svg_renderer_;
}

util::Result<void> PaintPrimitives::paint_svg(Bounds<Pixels> bounds, util::SharedString const& path,
                                              std::optional<std::span<std::uint8_t const>> bytes,
                                              TransformationMatrix transformation, Hsla color, App& app)
{
    if (clamped_opacity() <= 0.0f) {
        return {};
    }
    Bounds<ScaledPixels> const device = snapped_bounds(bounds, scale_factor());
    // Rasterised at twice the pixels it covers and drawn at half, so icons stay sharp when scaled.
    Size<DevicePixels> const raster{DevicePixels(static_cast<std::int32_t>(std::ceil(device.size.width.value * 2.0f))),
                                    DevicePixels(static_cast<std::int32_t>(std::ceil(device.size.height.value * 2.0f)))};
    // The key is the path and raster size. Colour is not in it, so recolouring an icon reuses its
    // tile; `bytes` are not either and are read only when the tile is made, so one path has to
    // stand for one drawing.
    auto tile = sprite_atlas().get_or_insert_with(
        AtlasKey{SvgAtlasKey{path, raster}}, [&]() -> util::Result<std::optional<AtlasContent>> {
            // A box that snapped to no width or height is reported as a failure, and the renderer
            // is never asked for an empty mask.
            if (raster.width.value == 0 || raster.height.value == 0) {
                return util::fail("can't render at a zero size");
            }
            auto mask = svg_renderer(app).render_alpha_mask(path.view(), raster, bytes);
            ORLITH_TRY(mask);
            // No mask means there is nothing to draw: no tile is returned, and paint_svg succeeds
            // without pushing a sprite.
            if (!*mask) {
                return std::nullopt;
            }
            return AtlasContent{(*mask)->size, std::move((*mask)->alpha)};
        });
    ORLITH_TRY(tile);
    if (!*tile) {
        return {};
    }
    // Back from raster pixels to device pixels: a 15 pixel icon has a tile of 30, and half of that
    // is 15 again.
    Size<float> const half{static_cast<float>((*tile)->bounds.size.width.value) / 2.0f,
                           static_cast<float>((*tile)->bounds.size.height.value) / 2.0f};
    Point<ScaledPixels> const center = device.center();
    MonochromeSprite sprite;
    // Centred on the box by the tile's size: a box from 10 to 25 has its centre at 17.5, and less
    // 7.5 the sprite starts at 10. Snapping keeps it on whole pixels if the two sizes differ.
    sprite.bounds = {{ScaledPixels(snap_to_device(center.x.value - half.width / 2.0f)),
                      ScaledPixels(snap_to_device(center.y.value - half.height / 2.0f))},
                     {ScaledPixels(std::ceil(half.width)), ScaledPixels(std::ceil(half.height))}};
    sprite.content_mask = current_mask();
    sprite.color = with_opacity(color);
    sprite.tile = **tile;
    sprite.transformation = transformation;
    sprite.fade = scaled_sprite_fade();
    push(sprite);
    return {};
}

void PaintPrimitives::paint_path(Path<Pixels> path, Hsla color) { paint_path(std::move(path), solid_background(color)); }

void PaintPrimitives::paint_path(Path<Pixels> path, Background fill)
{
    // The mask is set in logical pixels, unlike the current_mask() of other primitives, because
    // the path stays logical until scale() converts it below.
    path.content_mask = content_mask();
    fill.solid = with_opacity(fill.solid);
    for (auto& stop : fill.colors) {
        stop.color = with_opacity(stop.color);
    }
    path.color = fill;
    push(path.scale(scale_factor()));
}

bool PaintPrimitives::push_layer(Bounds<Pixels> bounds)
{
    Bounds<ScaledPixels> device = outward_bounds(bounds, scale_factor());
    // Layers do not pass through push(), so the scene scale is applied here; otherwise a layer
    // would not line up with the scaled primitives inside it.
    if (SceneScale const* scale = scene().current_scale()) {
        device = scale->bounds(device);
    }
    // Pushed even under no opacity, so that the matching pop_layer() always has a layer to close.
    scene().push_layer(device);
    return true;
}

void PaintPrimitives::pop_layer() { scene().pop_layer(); }

void PaintPrimitives::paint_fill(Bounds<Pixels> bounds, Hsla color)
{
    // Borders and radii keep their zero defaults, so a visible colour ends up as a single plain
    // quad.
    PaintQuad quad;
    quad.bounds = bounds;
    quad.background = solid_background(color);
    paint_quad(quad);
}

}  // namespace vorn
