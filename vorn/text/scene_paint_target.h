#pragma once

// Text painting straight into a scene: the window's glyph, quad and decoration operations over a
// scene, a sprite atlas and the text system, at one scale factor. Windows and offscreen renders
// (and tests) paint lines through it.

#include <optional>
#include <vector>

#include "vorn/scene/atlas.h"
#include "vorn/text/line.h"

namespace vorn {

class ScenePaintTarget final : public LinePaintTarget {
public:
    ScenePaintTarget(Scene& scene, PlatformAtlas& atlas, TextSystem& text_system, float scale_factor,
                     Size<Pixels> viewport);

    void push_content_mask(ContentMask<Pixels> mask);
    void pop_content_mask();
    void set_opacity(float opacity) { opacity_ = opacity; }
    void set_sprite_fade(std::optional<SpriteFade> fade) { sprite_fade_ = fade; }

    ContentMask<Pixels> content_mask() const override;
    TextSystem& text_system() override { return text_system_; }
    Scene& scene() override { return scene_; }
    bool push_layer(Bounds<Pixels> bounds) override;
    void pop_layer() override { scene_.pop_layer(); }
    util::Result<void> paint_glyph(Point<Pixels> origin, FontId font_id, GlyphId glyph_id, Pixels font_size,
                                   Hsla color) override;
    util::Result<void> paint_emoji(Point<Pixels> origin, FontId font_id, GlyphId glyph_id, Pixels font_size) override;
    void paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style) override;
    void paint_fill(Bounds<Pixels> bounds, Hsla color) override;
    Underline underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style) override;

private:
    ContentMask<ScaledPixels> scaled_mask() const;
    // The atlas tile of a glyph, rasterised on first use; none for a glyph that draws nothing.
    util::Result<std::optional<std::pair<AtlasTile, Bounds<DevicePixels>>>> glyph_tile(RenderGlyphParams const& params);
    Hsla with_opacity(Hsla color) const;
    void push(Primitive primitive);

    Scene& scene_;
    PlatformAtlas& atlas_;
    TextSystem& text_system_;
    float scale_factor_;
    Size<Pixels> viewport_;
    std::vector<ContentMask<Pixels>> content_masks_;
    float opacity_ = 1.0f;
    std::optional<SpriteFade> sprite_fade_;
};

}  // namespace vorn
