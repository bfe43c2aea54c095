#pragma once

// The paint operations elements call on their window while they paint: each converts logical
// pixels to device pixels once, snaps to the device grid, applies the content mask, opacity,
// sprite fade and scene scale in force, and pushes primitives into the frame's scene.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/geometry/background.h"
#include "vorn/scene/atlas.h"
#include "vorn/scene/scene.h"
#include "vorn/style/style.h"
#include "vorn/text/line.h"

namespace vorn {

class App;
class AssetSource;
class RenderImage;
class SvgRenderer;

// Device-pixel conversions at scale factor s. Halves round toward zero, so that a position and
// its mirror image land on mirrored pixels.
float snap(float logical, float scale_factor);
// 0 stays 0; any other length (negative ones count as 0 first) is at least one device pixel, so
// a hairline border or underline never vanishes.
ScaledPixels snapped_length(Pixels length, float scale_factor);
Bounds<ScaledPixels> snapped_bounds(Bounds<Pixels> bounds, float scale_factor);
// The device pixels the bounds touch at all.
Bounds<ScaledPixels> outward_bounds(Bounds<Pixels> bounds, float scale_factor);

// What `paint_quad` fills and strokes.
struct PaintQuad {
    BorderStyle border_style = BorderStyle::Solid;
    Background background{};
    Bounds<Pixels> bounds{};
    Corners<Pixels> corner_radii{};
    Edges<Pixels> border_widths{};
    Hsla border_color{};
};

// A fade of the sprites painted under it, in logical pixels from the window's left edge.
struct WindowSpriteFade {
    Pixels end{};
    Pixels width{};
};

// Whether glyphs may be drawn with per-channel coverage; automatic follows the text system.
enum class GlyphRenderingHint : std::uint8_t { Automatic, Subpixel, Grayscale };

// The paint half of a window. Everything is in the frame being painted: the window points it at
// that frame's scene and its sprite atlas.
class PaintPrimitives : public LinePaintTarget {
public:
    PaintPrimitives();
    ~PaintPrimitives() override;

    virtual float scale_factor() const = 0;
    virtual Size<Pixels> viewport_size() const = 0;
    virtual PlatformAtlas& sprite_atlas() = 0;

    // ---- what every primitive reads ------------------------------------------------------------
    // The current content mask: the innermost pushed mask, else the whole window.
    ContentMask<Pixels> content_mask() const override;
    // Runs `f` with the mask narrowed to `mask` (nothing pushed when none).
    template <typename F>
    decltype(auto) with_content_mask(std::optional<ContentMask<Pixels>> mask, F&& f)
    {
        if (!mask) {
            return f();
        }
        content_masks_.push_back({mask->bounds.intersect(content_mask().bounds)});
        Pop pop{content_masks_};
        return f();
    }
    // Runs `f` with the element opacity multiplied by `opacity`.
    template <typename F>
    decltype(auto) with_element_opacity(std::optional<float> opacity, F&& f)
    {
        if (!opacity) {
            return f();
        }
        float const outer = element_opacity_;
        element_opacity_ *= *opacity;
        struct Restore {
            float& value;
            float saved;
            ~Restore() { value = saved; }
        } restore{element_opacity_, outer};
        return f();
    }
    float element_opacity() const { return element_opacity_; }
    // Sprites painted meanwhile are whole up to `fade.end - fade.width` and gone at `fade.end`.
    template <typename F>
    decltype(auto) with_sprite_fade(std::optional<WindowSpriteFade> fade, F&& f)
    {
        auto const outer = sprite_fade_;
        sprite_fade_ = fade;
        struct Restore {
            std::optional<WindowSpriteFade>& value;
            std::optional<WindowSpriteFade> saved;
            ~Restore() { value = saved; }
        } restore{sprite_fade_, outer};
        return f();
    }

    // How glyphs are rendered: the window's hint and whether its background is opaque (subpixel
    // coverage needs a known background) and its platform window draws subpixel sprites.
    void set_glyph_rendering(GlyphRenderingHint hint, bool opaque_background, bool platform_subpixel)
    {
        glyph_hint_ = hint;
        opaque_background_ = opaque_background;
        platform_subpixel_ = platform_subpixel;
    }

    // ---- the primitives --------------------------------------------------------------------------
    void paint_quad(PaintQuad const& quad);
    // Paints `look` at each of `places` as `paint_quad` would, reading the mask, the opacity and
    // the scale in force once: for the thousands of like quads a view paints at a go.
    void paint_quads(PaintQuad const& look, std::span<Bounds<Pixels> const> places);
    void paint_drop_shadows(Bounds<Pixels> bounds, Corners<Pixels> corner_radii, std::span<BoxShadow const> shadows);
    void paint_inset_shadows(Bounds<Pixels> bounds, Corners<Pixels> corner_radii, std::span<BoxShadow const> shadows);
    Underline underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style) override;
    void paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style) override;
    util::Result<void> paint_glyph(Point<Pixels> origin, FontId font_id, GlyphId glyph_id, Pixels font_size,
                                   Hsla color) override;
    util::Result<void> paint_emoji(Point<Pixels> origin, FontId font_id, GlyphId glyph_id, Pixels font_size) override;
    util::Result<void> paint_image(Bounds<Pixels> visible_bounds, Bounds<Pixels> image_bounds,
                                   Corners<Pixels> corner_radii, std::shared_ptr<RenderImage const> const& image,
                                   std::size_t frame_index, bool grayscale);
    // `bytes` when the caller holds the SVG; otherwise the application's asset source loads `path`.
    util::Result<void> paint_svg(Bounds<Pixels> bounds, util::SharedString const& path,
                                 std::optional<std::span<std::uint8_t const>> bytes,
                                 TransformationMatrix transformation, Hsla color, App& app);
    void paint_path(Path<Pixels> path, Hsla color);
    // Filled with a gradient (or any fill) over the path's bounds instead of one colour.
    void paint_path(Path<Pixels> path, Background fill);
    // Frees the atlas tiles of every frame of the image.
    void drop_image(RenderImage const& image);

    // ---- what painted text lines need ------------------------------------------------------------
    bool push_layer(Bounds<Pixels> bounds) override;
    void pop_layer() override;
    void paint_fill(Bounds<Pixels> bounds, Hsla color) override;

protected:
    // The opacity every colour's alpha is multiplied by, clamped to 0..1.
    float clamped_opacity() const;
    Hsla with_opacity(Hsla color) const;
    ContentMask<ScaledPixels> current_mask() const;
    // What `paint` fills and strokes as a record in device pixels, under the mask and opacity in force.
    Quad quad_record(PaintQuad const& paint) const;
    SpriteFade scaled_sprite_fade() const;
    // Applies the scene scale in force and pushes.
    void push(Primitive primitive);
    // Called when the painter is pointed at another atlas, which may lie where the last one did.
    void forget_glyph_tiles();

private:
    struct Pop {
        std::vector<ContentMask<Pixels>>& stack;
        ~Pop() { stack.pop_back(); }
    };
    bool subpixel_glyphs(FontId font_id, Pixels font_size);
    util::Result<std::optional<std::pair<AtlasTile, Bounds<DevicePixels>>>> glyph_tile(RenderGlyphParams const& params);
    SvgRenderer const& svg_renderer(App& app);

    std::vector<ContentMask<Pixels>> content_masks_;
    float element_opacity_ = 1.0f;
    std::optional<WindowSpriteFade> sprite_fade_;
    GlyphRenderingHint glyph_hint_ = GlyphRenderingHint::Automatic;
    bool opaque_background_ = true;
    bool platform_subpixel_ = false;
    // Made on the first SVG miss, again when the application's asset source changes.
    std::unique_ptr<SvgRenderer> svg_renderer_;
    std::shared_ptr<AssetSource> svg_assets_;
    struct GlyphTiles;
    std::unique_ptr<GlyphTiles> glyph_tiles_;
};

}  // namespace vorn
