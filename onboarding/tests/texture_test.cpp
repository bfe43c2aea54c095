// The writing texture's field, motion, painter, passages and scene.

#include <gtest/gtest.h>

#include <cmath>

#include "onboarding/tests/texture_fixture.h"
#include "onboarding/texture/field.h"
#include "onboarding/texture/motion.h"
#include "onboarding/texture/painter.h"

namespace {

namespace field = onboarding::texture::field;
namespace passages = onboarding::texture::passages;
namespace scene = onboarding::texture::scene;
namespace motion = onboarding::texture::motion;
namespace painter = onboarding::texture::painter;
using scene::Point;
using scene::Scene;

// Golden values, checked against an independent single-precision computation: the field must be
// the same bit for bit on every machine, or two screenshots of one scene would differ.
TEST(TextureField, GoldenValues)
{
    EXPECT_EQ(field::mix32(0), 0u);
    EXPECT_EQ(field::mix32(1), 1364076727u);
    EXPECT_EQ(field::mix32(0xdeadbeef), 3798953727u);
    EXPECT_EQ(field::mix32(0xffffffff), 65265267u);

    EXPECT_EQ(field::fbm(11, 0.5f, 0.25f), 0.552200198173523f);
    EXPECT_EQ(field::fbm(37, 123.4f, -56.7f), 0.39009717106819153f);
    EXPECT_EQ(field::fbm(0, -3.75f, 1000.125f), 0.3081434369087219f);
    EXPECT_EQ(field::fbm(11, 0.0f, 0.0f), 0.3332739472389221f);

    struct Case {
        float x, y, t, dx, dy;
    };
    Case const drifts[] = {
        {0, 0, 0, 3.204807996749878f, 1.0141932964324951f},
        {640, 400, 1.5f, 3.1468913555145264f, 5.093177795410156f},
        {17.3f, -250.5f, 123.25f, -4.890490531921387f, -5.339139938354492f},
    };
    for (auto const& c : drifts) {
        auto const drift = field::ambient_offset(c.x, c.y, c.t);
        EXPECT_EQ(drift.x, c.dx) << c.x << "," << c.y << "@" << c.t;
        EXPECT_EQ(drift.y, c.dy) << c.x << "," << c.y << "@" << c.t;
    }
}

TEST(TextureField, StaysInItsRangesAndSeedsAreUnrelated)
{
    float most_x = 0;
    float most_y = 0;
    int alike = 0;
    for (int i = 0; i < 4000; ++i) {
        float const x = static_cast<float>(i % 97) * 13.7f - 400;
        float const y = static_cast<float>(i / 97) * 21.3f - 300;
        float const a = field::fbm(11, x * 0.01f, y * 0.01f);
        float const b = field::fbm(37, x * 0.01f, y * 0.01f);
        ASSERT_GE(a, 0.0f);
        ASSERT_LT(a, 1.0f);
        alike += std::abs(a - b) < 0.02f;
        auto const drift = field::ambient_offset(x, y, static_cast<float>(i) * 0.37f);
        most_x = std::max(most_x, std::abs(drift.x));
        most_y = std::max(most_y, std::abs(drift.y));
    }
    EXPECT_LE(most_x, 11.8f);
    EXPECT_LE(most_y, 15.5f);
    EXPECT_LT(alike, 400);  // related fields would agree far more often
}

TEST(TexturePassages, TheSeedDecidesThePick)
{
    auto const zero = passages::pick(0);
    EXPECT_EQ(zero, passages::pick(0));
    EXPECT_NE(zero, passages::pick(0x9e3779b9u));
    std::vector<std::uint8_t> const picked(zero.begin(), zero.end());
    EXPECT_EQ(picked, (std::vector<std::uint8_t>{17, 14, 7, 15, 12, 6, 16, 5, 3}));
    std::set<std::uint8_t> const distinct(picked.begin(), picked.end());
    EXPECT_EQ(distinct.size(), 9u);
}

TEST(TexturePassages, StreamIsUpperCasedWithUnmarkedSeparators)
{
    // The German passages first, so the umlauts are in the stream.
    auto const stream = passages::Stream::of({0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(stream.picked.size(), 9u);
    EXPECT_EQ(stream.picked[0]->title, "The Metamorphosis");
    auto const has = [&](char32_t c) { return std::ranges::find(stream.chars, c) != stream.chars.end(); };
    EXPECT_TRUE(has(U'\u00C4'));
    EXPECT_TRUE(has(U'\u00D6'));
    EXPECT_TRUE(has(U'\u00DC'));
    EXPECT_TRUE(has(U'\u2014'));
    EXPECT_FALSE(has(U'\u00E4'));
    EXPECT_FALSE(has(U'a'));
    auto const index = texture_fixture::index_of(stream);
    EXPECT_TRUE(index.contains(U'\u00B7'));
    EXPECT_FALSE(index.contains(U' '));

    std::size_t const first = passages::upper_case(passages::all()[0].text).size();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(stream.chars[first + i], U"  \u00B7  "[i]);
        EXPECT_FALSE(stream.marks[first + i]);
    }
    EXPECT_EQ(stream.marks[0], 0);
    EXPECT_EQ(stream.marks[first + 5], 1);
    // A blank carries the word before it; the next word counts one up.
    EXPECT_EQ(stream.words[0], 1u);
    EXPECT_EQ(stream.words[2], 1u);  // "ALS" then a blank
    EXPECT_EQ(stream.words[3], 1u);
    EXPECT_EQ(stream.words[4], 2u);
    std::size_t bright = 0, faint = 0;
    for (std::size_t i = 0; i < stream.chars.size(); ++i) {
        EXPECT_TRUE(stream.weights[i] == 1.55f || stream.weights[i] == 1.0f || stream.weights[i] == 0.6f);
        bright += stream.weights[i] == 1.55f;
        faint += stream.weights[i] == 0.6f;
    }
    EXPECT_GT(bright, 0u);
    EXPECT_GT(faint, 0u);
}

Scene scene_of(std::array<std::uint8_t, 9> order, float width, float height)
{
    auto const stream = passages::Stream::of(order);
    return Scene::create(stream, texture_fixture::index_of(stream), 8.8f, width, height);
}

TEST(TextureScene, GridSizeAndEmptyStream)
{
    auto const empty = Scene::create(passages::Stream{}, {}, 8.8f, 100, 40);
    EXPECT_EQ(empty.columns, 13u);
    EXPECT_EQ(empty.rows, 4u);
    EXPECT_TRUE(std::ranges::none_of(empty.cells, [](scene::Cell const& c) { return c.has_glyph; }));

    auto const narrow = scene_of(passages::pick(0), 0, 0);
    EXPECT_EQ(narrow.columns, 1u);
    EXPECT_EQ(narrow.rows, 1u);
    EXPECT_EQ(narrow.pointer.x, -10000.0f);
    EXPECT_EQ(narrow.time, 0.0f);
}

TEST(TextureScene, AWordBrokenAcrossRowsSharesOneCentre)
{
    auto const s = scene_of(passages::pick(0), 90, 200);
    bool crossed = false;
    for (std::uint32_t row = 0; row + 1 < s.rows; ++row) {
        auto const& end = s.cells[row * s.columns + s.columns - 1];
        auto const& next = s.cells[(row + 1) * s.columns];
        if (end.has_glyph && next.has_glyph && end.word == next.word) {
            crossed = true;
            EXPECT_EQ(end.word_center.x, next.word_center.x);
            EXPECT_EQ(end.word_center.y, next.word_center.y);
        }
    }
    EXPECT_TRUE(crossed);
    for (auto const& cell : s.cells) {
        EXPECT_GE(cell.jitter.x, -0.6f);
        EXPECT_LT(cell.jitter.x, 0.6f);
        EXPECT_GE(cell.jitter.y, -0.8f);
        EXPECT_LT(cell.jitter.y, 0.8f);
        if (!cell.has_glyph) {
            EXPECT_EQ(cell.word_center.x, 0.0f);
        }
    }
}

TEST(TextureScene, PointerPush)
{
    auto s = scene_of(passages::pick(0), 400, 200);
    s.pointer_moved({100, 100}, {120, 100}, {0.2f, 0.1f});
    EXPECT_EQ(s.pointer.x, 120.0f);
    EXPECT_FLOAT_EQ(s.activity, 0.3f);
    EXPECT_EQ(s.peak_push, 0.0f);  // too slow to push

    // The same point twice: each nearby cell is pushed by two samples.
    auto once = scene_of(passages::pick(0), 400, 200);
    once.pointer_moved({100, 100}, {100, 100}, {4, 0});
    std::size_t const near = 5 * once.columns + static_cast<std::size_t>(100 / 8.8f);
    float const dx = 8.8f * (static_cast<float>(near % once.columns) + 0.5f) - 100;
    float const dy = 5.5f * 17 - 100;
    float const w = std::exp((dx * dx + dy * dy) / -2469.6f);
    EXPECT_FLOAT_EQ(once.push[near].first, 2 * 4 * w * 0.55f);

    for (int i = 0; i < 50; ++i) {
        s.pointer_moved({0, 0}, {400, 200}, {900, -900});
    }
    for (auto const& [x, y] : s.push) {
        EXPECT_LE(std::abs(x), 10.0f);
        EXPECT_LE(std::abs(y), 10.0f);
    }
    EXPECT_EQ(s.activity, 1.0f);
    EXPECT_GT(s.peak_push, 0.0f);
}

TEST(TextureScene, WordUnderIgnoresSeparatorsAndFarCells)
{
    auto const s = scene_of(passages::pick(0), 400, 200);
    for (float y = 5; y < 200; y += 9.5f) {
        for (float x = 5; x < 400; x += 7.3f) {
            auto const found = s.word_under({x, y});
            for (std::size_t i = 0; i < found.size(); ++i) {
                auto const& cell = s.cells[found[i].cell];
                EXPECT_TRUE(cell.has_glyph && cell.in_passage);
                EXPECT_LE(found[i].distance, std::hypot(13.0f, 9.0f));
                if (i > 0) {
                    EXPECT_LE(found[i - 1].distance, found[i].distance);
                }
            }
        }
    }
    EXPECT_TRUE(s.word_under({-500, -500}).empty());
}

TEST(TextureMotion, SettlesAndRetiresRipples)
{
    auto s = scene_of(passages::pick(0), 400, 200);
    EXPECT_FALSE(motion::frame_step(s, 1.0f / 30));  // nothing moves after start
    for (int i = 0; i < 7; ++i) {
        s.time = static_cast<float>(i) * 0.1f;
        motion::add_ripple(s, {static_cast<float>(i), 0});
    }
    ASSERT_EQ(s.ripples.size(), 6u);
    EXPECT_EQ(s.ripples.front().x, 1.0f);  // the seventh click dropped the oldest
    s.pointer_moved({0, 0}, {50, 50}, {5, 5});
    int frames = 0;
    while (motion::frame_step(s, 0.0333f)) {
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_TRUE(s.ripples.empty());
    EXPECT_EQ(s.peak_push, 0.0f);
    EXPECT_EQ(s.activity, 0.0f);
    EXPECT_TRUE(std::ranges::all_of(s.push, [](auto const& p) { return p.first == 0 && p.second == 0; }));
    // A ripple lives 2.85 s of scene time: about 86 frames from the last click.
    EXPECT_GE(frames, 80);
    EXPECT_LE(frames, 90);

    s.highlight.active = true;
    int fading = 0;
    while (motion::frame_step(s, 0.0333f)) {
        ++fading;
    }
    EXPECT_EQ(s.highlight.strength, 1.0f);
    EXPECT_GT(fading, 10);
}

TEST(TextureMotion, VelocityAndCaptionPlace)
{
    auto const v = motion::velocity({0, 0}, {10, -20}, 0.010);
    EXPECT_FLOAT_EQ(v.x, 14.0f);
    EXPECT_FLOAT_EQ(v.y, -28.0f);
    auto const fast = motion::velocity({0, 0}, {4, 0}, 0.0);
    EXPECT_FLOAT_EQ(fast.x, 14.0f);  // counted as 4 ms
    EXPECT_FLOAT_EQ(motion::velocity({0, 0}, {4, 0}, std::nullopt).x, 14.0f);

    EXPECT_EQ(motion::caption_place({5, 300}, 0, 1280, 800).center_x, 120.0f);
    EXPECT_EQ(motion::caption_place({1275, 300}, 0, 1280, 800).center_x, 1160.0f);
    EXPECT_EQ(motion::caption_place({640, 3}, 0, 1280, 800).bottom, 800.0f - 56.0f);
    EXPECT_EQ(motion::caption_place({640, 300}, 0, 100, 800).center_x, 120.0f);
}

TEST(TexturePainter, GoldenAlphasOfAMovingScene)
{
    auto s = scene_of(passages::pick(0), 400, 200);
    s.time = 3.0f;
    s.pointer_moved({60, 40}, {100, 50}, {6, 2});
    motion::add_ripple(s, {200, 100});
    s.time = 3.4f;
    painter::Frame const frame{{10, 20}, 4096, 4.0f, std::nullopt, {400, 200}};
    auto const glyphs = painter::plan(s, frame);
    ASSERT_EQ(glyphs.size(), 472u);
    struct Golden {
        std::size_t at;
        std::uint16_t glyph;
        float x, y, alpha;
    };
    Golden const goldens[] = {
        {0, 28, -2.85571074f, 36.7294197f, 0.412672043f},
        {157, 27, 41.8874588f, 101.892235f, 0.592492223f},
        {236, 27, 339.617218f, 133.221588f, 0.341020614f},
        {471, 28, 428.858704f, 239.357864f, 0.399883479f},
    };
    for (auto const& golden : goldens) {
        auto const& g = glyphs[golden.at];
        EXPECT_EQ(g.glyph, golden.glyph) << golden.at;
        EXPECT_EQ(g.x, golden.x) << golden.at;
        EXPECT_EQ(g.y, golden.y) << golden.at;
        EXPECT_EQ(g.alpha, golden.alpha) << golden.at;
    }
    for (auto const& g : glyphs) {
        EXPECT_GE(g.alpha, 0.0f);
        EXPECT_LE(g.alpha, 0.72f);
    }
    // A glyph list shorter than the indices draws only what it has.
    painter::Frame const few{{10, 20}, 3, 4.0f, std::nullopt, {400, 200}};
    for (auto const& g : painter::plan(s, few)) {
        EXPECT_LT(g.glyph, 3);
    }
}

TEST(TexturePainter, CardMaskKeepsTextFaintAroundTheCard)
{
    auto s = scene_of(passages::pick(0), 1280, 800);
    s.time = 40.0f;
    painter::Bounds const card{448, 200, 384, 400};
    painter::Frame const open{{0, 0}, 4096, 4.0f, std::nullopt, {1280, 800}};
    painter::Frame const masked{{0, 0}, 4096, 4.0f, card, {1280, 800}};
    auto const near_card = [&](painter::GlyphDraw const& g) {
        return painter::card_distance(card, {1280, 800}, {g.x, g.y}) < 0.5f;
    };
    EXPECT_EQ(std::ranges::count_if(painter::plan(s, masked), near_card), 0);
    EXPECT_GT(painter::plan(s, open).size(), painter::plan(s, masked).size());
    // Resting on the card never names a passage.
    EXPECT_EQ(painter::dwell_cell(s, {640, 400}, card, {1280, 800}), std::nullopt);
}

TEST(TexturePainter, DwellNamesABrightPassageWordOnly)
{
    auto s = scene_of(passages::pick(0), 1280, 800);
    s.time = 40.0f;
    std::size_t named = 0;
    for (float y = 10; y < 800; y += 23) {
        for (float x = 10; x < 1280; x += 31) {
            if (auto const cell = painter::dwell_cell(s, {x, y}, std::nullopt, {1280, 800})) {
                ++named;
                EXPECT_TRUE(s.cells[*cell].in_passage);
                auto const tone = painter::word_tone(s.cells[*cell].word_center, s.time);
                EXPECT_GE(tone.presence, 0.004f);
            }
        }
    }
    EXPECT_GT(named, 0u);
}

}  // namespace
