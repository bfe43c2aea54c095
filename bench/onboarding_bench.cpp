#include <benchmark/benchmark.h>

#include <set>

#include "onboarding/texture/motion.h"
#include "onboarding/texture/painter.h"

// The writing texture's share of a sign-in frame at 1280×800: the painter's pass over every cell
// while the pointer pushes the text and two rings spread, with the card's mask, and the frame step
// that runs before it. The glyph set is indexed as the shaped one is.
namespace {

using namespace onboarding::texture;

scene::Scene moving_scene()
{
    auto const stream = passages::Stream::of(passages::pick(0));
    scene::GlyphIndex index;
    for (char32_t const c : std::set<char32_t>(stream.chars.begin(), stream.chars.end())) {
        if (c != U' ') {
            index.emplace(c, static_cast<std::uint16_t>(index.size()));
        }
    }
    auto s = scene::Scene::create(stream, index, 8.8f, 1280, 800);
    s.time = 12.0f;
    for (int i = 0; i < 8; ++i) {
        float const x = 200.0f + 60.0f * static_cast<float>(i);
        s.pointer_moved({x - 60, 300}, {x, 320}, motion::velocity({x - 60, 300}, {x, 320}, 0.016));
    }
    motion::add_ripple(s, {300, 200});
    s.time += 0.4f;
    motion::add_ripple(s, {900, 600});
    return s;
}

void TextureFrame(benchmark::State& state)
{
    auto s = moving_scene();
    painter::Frame const frame{{0, 0}, 4096, 4.0f, painter::Bounds{448, 180, 384, 440}, {1280, 800}};
    std::size_t drawn = 0;
    for (auto _ : state) {
        motion::frame_step(s, 0.0333f);
        // Keep it moving: the benchmark measures a frame of a texture in motion, not a settled one.
        s.peak_push = std::max(s.peak_push, 1.0f);
        s.activity = 0.8f;
        if (s.ripples.size() < 2) {
            motion::add_ripple(s, {640, 400});
        }
        auto const glyphs = painter::plan(s, frame);
        drawn = glyphs.size();
        benchmark::DoNotOptimize(glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(drawn);
}
BENCHMARK(TextureFrame)->Unit(benchmark::kMillisecond);

void TextureSceneBuild(benchmark::State& state)
{
    auto const stream = passages::Stream::of(passages::pick(0));
    scene::GlyphIndex index;
    for (char32_t const c : std::set<char32_t>(stream.chars.begin(), stream.chars.end())) {
        index.emplace(c, static_cast<std::uint16_t>(index.size()));
    }
    for (auto _ : state) {
        auto s = scene::Scene::create(stream, index, 8.8f, 1280, 800);
        benchmark::DoNotOptimize(s.cells.data());
    }
}
BENCHMARK(TextureSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
