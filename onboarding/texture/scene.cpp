// The texture's model: its grid, the pointer's push, ripples and emphasis.

#include "onboarding/texture/scene.h"

#include <algorithm>
#include <cmath>

#include "onboarding/texture/field.h"

namespace onboarding::texture::scene {

std::int64_t nearest(float v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(std::round(v), -1e15f, 1e15f));
}

Scene Scene::create(passages::Stream const& stream, GlyphIndex const& glyphs, float cell_width, float width,
                    float height)
{
    Scene scene;
    scene.cell_width = cell_width;
    auto const count_of = [](float extent, float step) {
        float const cells = std::ceil(extent / step);
        return static_cast<std::uint32_t>(std::isfinite(cells) && cells > 0 ? cells : 0) + 1;
    };
    scene.columns = count_of(width, cell_width);
    scene.rows = count_of(height, row_height);
    std::size_t const count = std::size_t(scene.columns) * scene.rows;
    std::size_t const length = stream.chars.size();
    scene.cells.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto const col = static_cast<std::uint32_t>(i % scene.columns);
        auto const row = static_cast<std::uint32_t>(i / scene.columns);
        std::size_t const k = i % std::max<std::size_t>(length, 1);
        Cell& cell = scene.cells[i];
        char32_t const c = length == 0 ? U' ' : stream.chars[k];
        cell.word = k < stream.words.size() ? stream.words[k] : 0;
        float const char_weight = k < stream.weights.size() ? stream.weights[k] : 1.0f;
        if (k < stream.marks.size() && stream.marks[k]) {
            cell.in_passage = true;
            cell.passage = *stream.marks[k];
        }
        if (auto const found = glyphs.find(c); c != U' ' && found != glyphs.end()) {
            cell.has_glyph = true;
            cell.glyph = found->second;
        }
        std::uint32_t const key = (col * field::lattice_x) ^ (row * field::lattice_y);
        cell.jitter = {1.2f * (field::unit(field::mix32(key ^ 0x1715609du)) - 0.5f),
                       1.6f * (field::unit(field::mix32(key ^ 0xb54cda56u)) - 0.5f)};
        cell.weight =
            (0.85f + 0.3f * field::unit(field::mix32((cell.word * field::lattice_x) ^ 0xdaa66d2bu))) * char_weight;
    }
    // Each run of cells showing one word shares the centre of its middle cell, also across rows.
    std::size_t i = 0;
    while (i < count) {
        if (!scene.cells[i].has_glyph) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < count && scene.cells[last + 1].has_glyph && scene.cells[last + 1].word == scene.cells[i].word) {
            ++last;
        }
        std::size_t const m = (i + last) / 2;
        Point const center{cell_width * (static_cast<float>(m % scene.columns) + 0.5f),
                           (static_cast<float>(m / scene.columns) + 0.5f) * row_height};
        for (std::size_t j = i; j <= last; ++j) {
            scene.cells[j].word_center = center;
        }
        i = last + 1;
    }
    scene.push.assign(count, {0.0f, 0.0f});
    return scene;
}

void Scene::pointer_moved(Point from, Point to, Point velocity)
{
    activity = std::min(activity + 0.3f, 1.0f);
    pointer = to;
    float const speed = std::hypot(velocity.x, velocity.y);
    if (!(speed >= 0.3f)) {
        return;
    }
    float const scale = std::min(speed, 10.0f) / speed;
    Point const impulse{velocity.x * scale, velocity.y * scale};
    auto const reach = static_cast<std::int64_t>(std::ceil(84.0f / cell_width));
    float const length = std::hypot(to.x - from.x, to.y - from.y);
    // A stroke too long to sample is sampled at its two ends only.
    std::int64_t const steps = std::clamp<std::int64_t>(nearest(length / 42.0f), 1, 100000);
    for (std::int64_t k = 0; k <= steps; ++k) {
        float const f = static_cast<float>(k) / static_cast<float>(steps);
        Point const p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        std::int64_t const r0 = nearest(p.y / row_height);
        std::int64_t const c0 = nearest(p.x / cell_width);
        for (std::int64_t j = std::max<std::int64_t>(r0 - 5, 0); j <= r0 + 5 && j < rows; ++j) {
            for (std::int64_t i = std::max<std::int64_t>(c0 - reach, 0); i <= c0 + reach && i < columns; ++i) {
                float const dx = cell_width * (static_cast<float>(i) + 0.5f) - p.x;
                float const dy = (static_cast<float>(j) + 0.5f) * row_height - p.y;
                float const w = std::exp((dx * dx + dy * dy) / -2469.6f);
                if (w < 0.02f) {
                    continue;
                }
                auto& cell = push[static_cast<std::size_t>(j) * columns + static_cast<std::size_t>(i)];
                cell.first = std::clamp(cell.first + impulse.x * w * 0.55f, -10.0f, 10.0f);
                cell.second = std::clamp(cell.second + impulse.y * w * 0.55f, -10.0f, 10.0f);
                peak_push = std::max(peak_push, std::abs(cell.first) + std::abs(cell.second));
            }
        }
    }
}

std::vector<Candidate> Scene::word_under(Point point) const
{
    std::vector<Candidate> kept;
    auto const r = static_cast<std::int64_t>(std::floor(point.y / row_height));
    auto const c = static_cast<std::int64_t>(std::floor(point.x / cell_width));
    for (std::int64_t row = std::max<std::int64_t>(r - 1, 0); row <= r + 1 && row < rows; ++row) {
        for (std::int64_t col = std::max<std::int64_t>(c - 3, 0); col <= c + 3 && col < columns; ++col) {
            std::size_t const index = static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(col);
            Cell const& cell = cells[index];
            if (!cell.has_glyph || !cell.in_passage) {
                continue;
            }
            float const cx = cell_width * (static_cast<float>(col) + 0.5f);
            float const cy = (static_cast<float>(row) + 0.5f) * row_height;
            auto const drift = field::ambient_offset(cx, cy, time);
            float const qx = cx + cell.jitter.x + drift.x;
            float const qy = cy + cell.jitter.y + drift.y;
            if (std::abs(qx - point.x) <= 13.0f && std::abs(qy - point.y) <= 9.0f) {
                kept.push_back({std::hypot(qx - point.x, qy - point.y), index});
            }
        }
    }
    std::ranges::stable_sort(kept, [](Candidate const& a, Candidate const& b) {
        return std::strong_order(a.distance, b.distance) < 0;
    });
    return kept;
}

}  // namespace onboarding::texture::scene
