#pragma once

// The writing texture drawn behind the sign-in screens: faint capitals spelling out passages,
// pushed by the pointer, rippling from clicks, and naming the passage under a resting pointer.
// Purely decorative: nothing depends on its state.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "onboarding/texture/painter.h"
#include "onboarding/texture/passages.h"
#include "onboarding/texture/scene.h"
#include "runtime/instant.h"
#include "vorn/app/context.h"
#include "vorn/element/element.h"
#include "vorn/text/font.h"
#include "vorn/window/window.h"

namespace onboarding::texture {

struct Glyph {
    vorn::FontId font_id;
    vorn::GlyphId glyph_id;
};

struct Caption {
    std::string_view title;
    scene::Point anchor;
    std::uint16_t page = 0;
};

// The families the texture is set in, most wanted first.
inline constexpr std::string_view font_stack[] = {"Geist Mono", "SF Mono", "SFMono-Regular", "Menlo", "Monaco", "Consolas", "Liberation Mono"};

class WritingTexture {
public:
    // Picks its passages with `seed` and shapes them in the window's text system.
    WritingTexture(std::uint32_t seed, vorn::Window& window, vorn::Context<WritingTexture>& cx);

    // The pointer hooks of the sign-in view's root.
    void pointer_moved(scene::Point p, vorn::Context<WritingTexture>& cx);
    void pressed(scene::Point p, vorn::Context<WritingTexture>& cx);

    void tick(vorn::Context<WritingTexture>& cx);
    void wait_to_dwell(scene::Point p, vorn::Context<WritingTexture>& cx);
    void forget_dwell(vorn::Context<WritingTexture>& cx);
    void resized(vorn::Window& window, vorn::Context<WritingTexture>& cx);
    // Names the passage under `p`, when one is bright enough to read there.
    void dwell(scene::Point p, vorn::Context<WritingTexture>& cx);
    // One step of the frame loop; false once nothing moves.
    bool frame_step(float dt, vorn::Context<WritingTexture>& cx);

    // Where the sign-in card lies this frame; a card that moved or changed size draws the
    // texture again, since the view keeps its last drawing while nothing it shows changed.
    void set_card(painter::Bounds bounds, vorn::Context<WritingTexture>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WritingTexture>& cx);

    scene::Scene const& scene() const { return scene_; }
    std::optional<Caption> const& caption() const { return caption_; }
    bool animating() const { return frames_.has_value(); }
    std::size_t glyph_count() const { return glyphs_.size(); }

private:
    // The glyph set and cell metrics from the first installed family of the font stack.
    void shape(vorn::Window& window, vorn::App& app);
    void paint(vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window) const;
    vorn::AnyElement render_caption(Caption const& caption, vorn::Window& window, vorn::App& app) const;

    passages::Stream stream_;
    std::vector<Glyph> glyphs_;
    scene::GlyphIndex glyph_index_;
    scene::Scene scene_;
    std::optional<std::pair<scene::Point, runtime::Instant>> last_move_;
    std::optional<vorn::Task<void>> frames_;
    scene::Point rest_point_;
    std::optional<vorn::Task<void>> dwell_;
    float cell_width_ = 8.8f;
    float baseline_ = 4.0f;
    painter::Viewport viewport_;
    std::optional<Caption> caption_;
    std::optional<painter::Bounds> card_;
    float font_size_ = 12.0f;
    vorn::Subscription bounds_;
};

// An element the sign-in view puts inside its card: it tells the texture where the card lies.
vorn::AnyElement card_probe(vorn::Entity<WritingTexture> const& texture);

}  // namespace onboarding::texture
