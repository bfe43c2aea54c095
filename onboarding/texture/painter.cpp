// Planning which glyph one frame of the texture draws where, with what alpha.

#include "onboarding/texture/painter.h"

#include <algorithm>
#include <cmath>

#include "onboarding/texture/field.h"

namespace onboarding::texture::painter {
namespace {

float smoothstep(float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

constexpr float tau = 6.2831855f;

}  // namespace

float card_distance(Bounds const& card, Viewport viewport, Point q)
{
    float const cx = card.x + card.width / 2;
    float const cy = card.y + card.height / 2;
    float const rx = card.width / 2 + std::clamp(0.12f * viewport.width, 130.0f, 240.0f);
    float const ry = card.height / 2 + std::clamp(0.14f * viewport.height, 110.0f, 200.0f);
    return std::hypot((q.x - cx) / rx, (q.y - cy) / ry);
}

WordTone word_tone(Point center, float time)
{
    float const a = field::fbm(11, 0.0021f * center.x - 0.026f * time, 0.0033f * center.y);
    float const b = field::fbm(37, 0.003f * center.x - 0.09f * time, 0.007f * center.y + (a - 0.5f) * 1.2f);
    return {a, smoothstep((a - 0.56f) / 0.12f), smoothstep((b - 0.45f) / 0.13f)};
}

float card_mask(WordTone const& tone, Point center, std::optional<Bounds> const& card, Viewport viewport)
{
    if (!card) {
        return 1.0f;
    }
    return smoothstep((card_distance(*card, viewport, center) + (tone.a - 0.5f) * 0.55f - 0.8f) / 0.52f);
}

std::vector<GlyphDraw> plan(scene::Scene const& scene, Frame const& frame)
{
    std::vector<GlyphDraw> out;
    float const t = scene.time;
    float const s = scene.highlight.strength;
    std::uint32_t const flicker_seed =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(1.7f * t))) * 0x9e3779b9u + 0x3b07ee64u;
    std::size_t const count = std::min(scene.cells.size(), scene.push.size());
    bool const pushed = scene.peak_push > 0.01f;
    Point last_center{NAN, NAN};
    WordTone tone{};
    float mask = 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        scene::Cell const& cell = scene.cells[i];
        if (!cell.has_glyph) {
            continue;
        }
        auto const col = static_cast<float>(i % scene.columns);
        auto const row = static_cast<float>(i / scene.columns);
        float const cx = scene.cell_width * (col + 0.5f);
        float const cy = (row + 0.5f) * scene::row_height;
        // Runs of cells share a word centre; its two noise octaves are computed once per run.
        if (cell.word_center.x != last_center.x || cell.word_center.y != last_center.y) {
            last_center = cell.word_center;
            tone = word_tone(cell.word_center, t);
            mask = card_mask(tone, cell.word_center, frame.card, frame.viewport);
        }
        float glow = 0;
        Point d{0, 0};
        if (pushed) {
            auto const [px, py] = scene.push[i];
            glow = std::min(std::hypot(px, py) * 0.055f, 0.3f);
            d = {px, py};
        }
        float ring = 0;
        for (auto const& ripple : scene.ripples) {
            float const ux = cx - ripple.x;
            float const uy = cy - ripple.y;
            float const r = std::hypot(ux, uy);
            if (r == 0) {
                continue;
            }
            float const age = t - ripple.born;
            float const spread = (r - 460.0f * age) / 120.0f;
            float const k = (1.0f - age / 2.85f) * std::exp(-(spread * spread));
            if (k < 0.02f) {
                continue;
            }
            glow += 0.55f * k;
            ring += k;
            d.x += ux / r * k * 16.0f;
            d.y += uy / r * k * 16.0f;
        }
        if (tone.presence < 0.004f && glow < 0.02f) {
            continue;
        }
        float v = glow;
        if (tone.presence >= 0.004f) {
            v += tone.presence * 1.3f * (0.26f + 0.74f * tone.tone);
        }
        v = v * cell.weight * mask;
        if (v < 0.1f) {
            continue;
        }
        float const ex = cx - scene.pointer.x;
        float const ey = cy - scene.pointer.y;
        float const near = ex * ex + ey * ey;
        float factor = 1.0f;
        if (scene.activity > 0.02f) {
            float const w = std::exp(near / -67600.0f);
            if (w >= 0.01f) {
                auto const ucol = static_cast<std::uint32_t>(i % scene.columns);
                auto const urow = static_cast<std::uint32_t>(i / scene.columns);
                float const theta =
                    field::unit(field::mix32((ucol * field::lattice_x) ^ 0x08d12e65u ^ (urow * field::lattice_y))) *
                        tau +
                    9.0f * t;
                float const sine = std::sin(theta);
                if (sine > 0) {
                    factor = 1.0f - 0.9f * scene.activity * w * (sine * sine * sine * sine);
                }
            }
        }
        v = v * (0.92f + 0.16f * field::unit(field::mix32((cell.word * field::lattice_x) ^ flicker_seed))) * factor;
        if (s > 0.01f) {
            if (scene.highlight.active && cell.in_passage && cell.passage == scene.highlight.passage) {
                v = std::min(v * (1.0f + 1.4f * s), 0.72f);
            } else {
                v = v * (1.0f - 0.55f * s);
            }
        }
        if (cell.glyph >= frame.glyph_count) {
            continue;
        }
        v = std::min(v, 0.72f);
        float const alpha =
            std::clamp(v * (0.56f + 0.44f * std::min(ring + std::exp(near / -44100.0f), 1.0f)), 0.0f, 1.0f);
        auto const drift = field::ambient_offset(cx, cy, t);
        d.x = std::clamp(d.x, -18.0f, 18.0f);
        d.y = std::clamp(d.y, -18.0f, 18.0f);
        out.push_back({cell.glyph,
                       frame.origin.x + cx + cell.jitter.x + drift.x + d.x - scene.cell_width / 2 + 0.8f,
                       frame.origin.y + cy + cell.jitter.y + drift.y + d.y + frame.baseline, alpha});
    }
    return out;
}

std::optional<std::size_t> dwell_cell(scene::Scene const& scene, Point point, std::optional<Bounds> const& card,
                                      Viewport viewport)
{
    if (card && card_distance(*card, viewport, point) < 0.8f) {
        return std::nullopt;
    }
    for (auto const& candidate : scene.word_under(point)) {
        scene::Cell const& cell = scene.cells[candidate.cell];
        WordTone const tone = word_tone(cell.word_center, scene.time);
        if (tone.presence < 0.004f) {
            continue;
        }
        float const mask = card_mask(tone, cell.word_center, card, viewport);
        if (mask * (tone.presence * 1.3f * (0.26f + tone.tone * 0.74f) * cell.weight) >= 0.1f) {
            return candidate.cell;
        }
    }
    return std::nullopt;
}

}  // namespace onboarding::texture::painter
