#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "onboarding/texture/scene.h"

// What one frame of the texture draws, as numbers: which glyph goes where with what alpha. The
// entity hands the result to the window; keeping it pure lets the tests pin every alpha.
namespace onboarding::texture::painter {

using scene::Point;

struct Bounds {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(Bounds const&, Bounds const&) = default;
};

struct Viewport {
    float width = 0;
    float height = 0;
};

// The ellipse around the sign-in card: below 0.8 is on or near the card.
float card_distance(Bounds const& card, Viewport viewport, Point q);

// How present a word is and how bright its patch, at scene time `time`.
struct WordTone {
    float a;         // the presence field's raw value
    float presence;  // P
    float tone;      // R
};
WordTone word_tone(Point center, float time);

// The card mask: text stays faint around the card, with a ragged edge; 1 without a card.
float card_mask(WordTone const& tone, Point center, std::optional<Bounds> const& card, Viewport viewport);

struct GlyphDraw {
    std::uint16_t glyph;
    float x;  // the baseline origin in window pixels
    float y;
    float alpha;
};

struct Frame {
    Point origin;               // the canvas's top left
    std::size_t glyph_count;    // glyphs shaped; cells beyond it draw nothing
    float baseline;
    std::optional<Bounds> card;
    Viewport viewport;
};

// The glyphs of one frame, in cell order; faint cells are left out.
std::vector<GlyphDraw> plan(scene::Scene const& scene, Frame const& frame);

// The cell the pointer resting at `point` names, if any: the nearest passage cell bright enough
// to read, away from the card.
std::optional<std::size_t> dwell_cell(scene::Scene const& scene, Point point, std::optional<Bounds> const& card,
                                      Viewport viewport);

}  // namespace onboarding::texture::painter
