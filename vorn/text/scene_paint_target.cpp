/*
 * Turns glyphs, underlines, strikethroughs and fills given in logical pixels into scene primitives
 * in device pixels. Glyphs and emoji first get an atlas tile, rasterised through the text system,
 * and become sprites placed from it; the other shapes are built directly from rounded bounds. Each
 * primitive carries the content mask and opacity in force when it is built, so both must be set
 * before painting. Primitives painted here then pass through one function that applies the scene's
 * current scale, if there is one, before they enter the scene. The scene, atlas and text system
 * are held by reference and must outlive the target.
 */
#include "vorn/text/scene_paint_target.h"

#include <algorithm>
#include <cmath>

#include "vorn/text/text_system.h"

namespace vorn {

namespace {

ScaledPixels snapped(Pixels value, float scale_factor) { return ScaledPixels(snap_to_device(value.value * scale_factor)); }

// A device length at least 1 unless the logical length is 0.
ScaledPixels device_length(Pixels value, float scale_factor)
{
    // The minimum keeps thin lines visible: a thickness of 0.2 at scale 1 still gives one device
    // pixel. A length of exactly 0 is exempt, so a line without thickness or width does not turn
    // into a dot.
    float length = snap_to_device(value.value * scale_factor);
    return ScaledPixels(value.value == 0.0f ? length : std::max(length, 1.0f));
}

}  // namespace

ScenePaintTarget::ScenePaintTarget(Scene& scene, PlatformAtlas& atlas, TextSystem& text_system, float scale_factor,
                                   Size<Pixels> viewport)
    : scene_(scene), atlas_(atlas), text_system_(text_system), scale_factor_(scale_factor), viewport_(viewport)
{
}

// The new mask is cut down to the one in force, so nested masks can only narrow the area, and
// popping brings the outer one back. Every pop needs an earlier push, since pop_back on an empty
// vector is undefined.
void ScenePaintTarget::push_content_mask(ContentMask<Pixels> mask)
{
    content_masks_.push_back({mask.bounds.intersect(content_mask().bounds)});
}

void ScenePaintTarget::pop_content_mask() { content_masks_.pop_back(); }

ContentMask<Pixels> ScenePaintTarget::content_mask() const
{
    // With no mask pushed the whole viewport is the mask, so the first one pushed is limited to
    // the viewport as well.
    if (content_masks_.empty()) {
        return {{{}, viewport_}};
    }
    return content_masks_.back();
}

// Mask edges are scaled without rounding, unlike the positions of the shapes they clip.
ContentMask<ScaledPixels> ScenePaintTarget::scaled_mask() const
{
    float f = scale_factor_;
    return {content_mask().bounds.map([f](Pixels p) { return ScaledPixels(p.value * f); })};
}

Hsla ScenePaintTarget::with_opacity(Hsla color) const
{
    color.a = std::clamp(color.a * opacity_, 0.0f, 1.0f);
    return color;
}

// The scale works on finished primitives, so the paint methods calculate everything in unscaled
// device pixels and must not apply it themselves.
void ScenePaintTarget::push(Primitive primitive)
{
    if (auto const* scale = scene_.current_scale()) {
        scale->apply(primitive);
    }
    scene_.push_primitive(std::move(primitive));
}

bool ScenePaintTarget::push_layer(Bounds<Pixels> bounds)
{
    // The layer's edges round outwards so that it covers every pixel it touches. At scale 1.5, a
    // left edge of 10.3 becomes 15 (from 15.45) and a right edge of 20.2 becomes 31 (from 30.3).
    // Only then is the scene's scale applied.
    float f = scale_factor_;
    Point<ScaledPixels> upper_left{ScaledPixels(std::floor(bounds.left().value * f)),
                                   ScaledPixels(std::floor(bounds.top().value * f))};
    Point<ScaledPixels> lower_right{ScaledPixels(std::ceil(bounds.right().value * f)),
                                    ScaledPixels(std::ceil(bounds.bottom().value * f))};
    auto scaled = Bounds<ScaledPixels>::from_corners(upper_left, lower_right);
    if (auto const* scale = scene_.current_scale()) {
        scaled = scale->bounds(scaled);
    }
    scene_.push_layer(scaled);
    return true;
}

// Three outcomes are kept apart: an error, nullopt when there is nothing to draw, and the tile
// with the raster bounds that place it relative to the glyph's origin.
util::Result<std::optional<std::pair<AtlasTile, Bounds<DevicePixels>>>> ScenePaintTarget::glyph_tile(
    RenderGlyphParams const& params)
{
    auto raster_bounds = text_system_.raster_bounds(params);
    if (!raster_bounds) {
        return std::unexpected(raster_bounds.error());
    }
    // Glyphs without ink, such as a space, stop here and never reach the atlas or the rasteriser.
    if (raster_bounds->size.width.value == 0 || raster_bounds->size.height.value == 0) {
        return std::nullopt;
    }
    // The parameters are the atlas key, so each field that changes the glyph's pixels has to be
    // set in them before this call. The callback borrows `params` and the bounds from this frame.
    auto tile = atlas_.get_or_insert_with(AtlasKey{params}, [&]() -> util::Result<std::optional<AtlasContent>> {
        auto glyph = text_system_.rasterize_glyph(params, *raster_bounds);
        if (!glyph) {
            return std::unexpected(glyph.error());
        }
        return AtlasContent{glyph->first, std::move(glyph->second)};
    });
    if (!tile) {
        return std::unexpected(tile.error());
    }
    if (!*tile) {
        return std::nullopt;
    }
    return std::pair{**tile, *raster_bounds};
}

util::Result<void> ScenePaintTarget::paint_glyph(Point<Pixels> origin, FontId font_id, GlyphId glyph_id,
                                                 Pixels font_size, Hsla color)
{
    float x = origin.x.value * scale_factor_;
    float y = origin.y.value * scale_factor_;
    RenderGlyphParams params;
    params.font_id = font_id;
    params.glyph_id = glyph_id;
    params.font_size = font_size;
    // The fraction of x picks one of four horizontal variants: x = 10.6 gives floor(2.4) = 2, and
    // the sprite is then placed from 10. The limit of 3 matters for a tiny negative x, whose
    // fraction can round up to 1 and would give 4. Vertically there is one variant, and y is
    // rounded down below.
    params.subpixel_variant = {static_cast<std::uint8_t>(std::min(3.0f, std::floor((x - std::floor(x)) * 4.0f))), 0};
    params.scale_factor = scale_factor_;
    // The dilation comes from the colour before opacity is applied, so fading a text does not ask
    // for different glyph images.
    params.dilation = text_system_.platform()->glyph_dilation_for_color(color);
    auto tile = glyph_tile(params);
    if (!tile) {
        return std::unexpected(tile.error());
    }
    if (!*tile) {
        return {};
    }
    auto const& [atlas_tile, raster_bounds] = **tile;
    MonochromeSprite sprite;
    sprite.bounds = {{ScaledPixels(std::floor(x) + static_cast<float>(raster_bounds.origin.x.value)),
                      ScaledPixels(std::floor(y) + static_cast<float>(raster_bounds.origin.y.value))},
                     {ScaledPixels(static_cast<float>(atlas_tile.bounds.size.width.value)),
                      ScaledPixels(static_cast<float>(atlas_tile.bounds.size.height.value))}};
    sprite.content_mask = scaled_mask();
    sprite.color = with_opacity(color);
    sprite.tile = atlas_tile;
    // The fade is kept in logical pixels and converted here like the sprite's other lengths.
    if (sprite_fade_) {
        sprite.fade = {sprite_fade_->end * scale_factor_, sprite_fade_->width * scale_factor_};
    }
    push(sprite);
    return {};
}

// Follows the same path as paint_glyph, but sets neither a subpixel variant nor a dilation, so one
// image serves every fraction of x and every text colour.
util::Result<void> ScenePaintTarget::paint_emoji(Point<Pixels> origin, FontId font_id, GlyphId glyph_id,
                                                 Pixels font_size)
{
    float x = origin.x.value * scale_factor_;
    float y = origin.y.value * scale_factor_;
    RenderGlyphParams params;
    params.font_id = font_id;
    params.glyph_id = glyph_id;
    params.font_size = font_size;
    params.scale_factor = scale_factor_;
    params.is_emoji = true;
    auto tile = glyph_tile(params);
    if (!tile) {
        return std::unexpected(tile.error());
    }
    if (!*tile) {
        return {};
    }
    auto const& [atlas_tile, raster_bounds] = **tile;
    PolychromeSprite sprite;
    sprite.bounds = {{ScaledPixels(std::floor(x) + static_cast<float>(raster_bounds.origin.x.value)),
                      ScaledPixels(std::floor(y) + static_cast<float>(raster_bounds.origin.y.value))},
                     {ScaledPixels(static_cast<float>(atlas_tile.bounds.size.width.value)),
                      ScaledPixels(static_cast<float>(atlas_tile.bounds.size.height.value))}};
    sprite.content_mask = scaled_mask();
    // The image brings its own colours, so opacity is passed on by itself instead of being folded
    // into a colour's alpha.
    sprite.opacity = std::clamp(opacity_, 0.0f, 1.0f);
    sprite.tile = atlas_tile;
    if (sprite_fade_) {
        sprite.fade = {sprite_fade_->end * scale_factor_, sprite_fade_->width * scale_factor_};
    }
    push(sprite);
    return {};
}

// Builds the primitive without pushing it, so the caller has to do that. A style without a colour
// gives a transparent line, which means a text's own colour must be filled in beforehand.
Underline ScenePaintTarget::underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style)
{
    ScaledPixels thickness = device_length(style.thickness, scale_factor_);
    Underline line;
    // A wavy line gets three times its thickness in height to make room for the wave: a thickness
    // of 1 at scale 2 gives a height of 6 and a stroke of 2.
    line.bounds = {{snapped(origin.x, scale_factor_), snapped(origin.y, scale_factor_)},
                   {device_length(width, scale_factor_), style.wavy ? thickness * 3.0f : thickness}};
    line.content_mask = scaled_mask();
    line.color = with_opacity(style.color.value_or(transparent_black()));
    line.thickness = thickness;
    line.wavy = style.wavy ? 1 : 0;
    return line;
}

void ScenePaintTarget::paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style)
{
    // A strikethrough is a straight underline at another height, so it shares the rounding and the
    // one-pixel minimum.
    push(underline(origin, width, UnderlineStyle{style.thickness, style.color, false}));
}

void ScenePaintTarget::paint_fill(Bounds<Pixels> bounds, Hsla color)
{
    Quad quad;
    // Position and size are each snapped separately, and the size does not get the one-pixel
    // minimum that underlines have.
    quad.bounds = {{snapped(bounds.origin.x, scale_factor_), snapped(bounds.origin.y, scale_factor_)},
                   {snapped(bounds.size.width, scale_factor_), snapped(bounds.size.height, scale_factor_)}};
    quad.content_mask = scaled_mask();
    quad.background = solid_background(with_opacity(color));
    push(quad);
}

}  // namespace vorn
