#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "onboarding/texture/passages.h"

// The texture's model, free of drawing and timing: the grid of cells filled from the passage
// stream, the pointer's push, the ripples of clicks and the passage emphasis.
namespace onboarding::texture::scene {

inline constexpr float row_height = 17.0f;

struct Point {
    float x = 0;
    float y = 0;
};

struct Cell {
    bool has_glyph = false;
    std::uint16_t glyph = 0;
    std::uint32_t word = 0;
    Point word_center;
    float weight = 0;
    Point jitter;
    bool in_passage = false;
    std::uint8_t passage = 0;
};

struct Ripple {
    float x;
    float y;
    float born;
};

struct Highlight {
    bool active = false;
    std::uint8_t passage = 0;
    float strength = 0;
};

using GlyphIndex = std::unordered_map<char32_t, std::uint16_t>;

struct Candidate {
    float distance;
    std::size_t cell;
};

class Scene {
public:
    static Scene create(passages::Stream const& stream, GlyphIndex const& glyphs, float cell_width, float width,
                        float height);

    // Records the pointer at `to` and pushes the cells near the path from `from` along `velocity`.
    void pointer_moved(Point from, Point to, Point velocity);

    // The passage cells whose resting glyph lies within 13 px across and 9 px down of `point`,
    // nearest first.
    std::vector<Candidate> word_under(Point point) const;

    std::vector<Cell> cells;
    std::vector<std::pair<float, float>> push;
    std::vector<Ripple> ripples;
    Highlight highlight;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    float cell_width = 0;
    float peak_push = 0;
    Point pointer{-10000.0f, -10000.0f};
    float activity = 0;
    float time = 0;
};

// The integer nearest to v, halves away from zero.
std::int64_t nearest(float v);

}  // namespace onboarding::texture::scene
