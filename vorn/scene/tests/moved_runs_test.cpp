// Finding the stretches of records a scroll moved.

#include "vorn/scene/moved_runs.h"
#include "vorn/geometry/tests/test_geometry.h"

#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace vorn {

// Named by gtest when a run differs.
void PrintTo(MovedRun const& r, std::ostream* os)
{
    *os << "{before " << r.before << ", now " << r.now << ", " << r.count << " moved " << r.dy << "}";
}

namespace {

using testing::scaled_rect;

// `lines` lines of 8 glyphs from line `first` on, each glyph its own tile, the page `offset`
// pixels up; with `orders`, the glyphs of odd columns drawn after those of even ones, as a list
// sorted by draw order holds glyphs that overlap their neighbours.
std::vector<MonochromeSprite> page(int first, int lines, float offset, bool orders = false)
{
    std::vector<MonochromeSprite> glyphs;
    // Without `orders` the single pass takes every column; with it, pass 0 lays the even columns
    // of all the lines and pass 1 the odd ones, so that the list comes out already sorted by
    // order.
    for (int pass = 0; pass < (orders ? 2 : 1); ++pass) {
        for (int line = first; line < first + lines; ++line) {
            for (int column = 0; column < 8; ++column) {
                if (orders && column % 2 != pass) {
                    continue;
                }
                MonochromeSprite glyph;
                glyph.order = DrawOrder(1 + (orders ? pass : 0));
                glyph.bounds = scaled_rect(10.0f + 9.0f * float(column), 20.0f * float(line) - offset, 8, 12);
                glyph.content_mask = {scaled_rect(0, 0, 200, 200)};
                glyph.tile.tile_id = TileId{std::uint32_t(line * 8 + column)};
                glyphs.push_back(glyph);
            }
        }
    }
    return glyphs;
}

TEST(MovedRuns, AScrollIsFoundAsTheStretchesItMoved)
{
    struct Case {
        char const* what;
        std::vector<MonochromeSprite> before, now;
        std::vector<MovedRun> runs;
    };
    // Takes the glyphs by value, so one page can be altered at a single index while the page built
    // for the other side stays as it was.
    auto changed = [](std::vector<MonochromeSprite> glyphs, std::size_t at, std::function<void(MonochromeSprite&)> change) {
        change(glyphs[at]);
        return glyphs;
    };
    // Every glyph gets the same rotation, so the two pages still differ only in their bounds, yet
    // no run is expected.
    auto turned = [](std::vector<MonochromeSprite> glyphs) {
        for (auto& g : glyphs) {
            g.transformation = TransformationMatrix::rotate_about({ScaledPixels(5), ScaledPixels(5)}, 0.1f);
        }
        return glyphs;
    };
    // `lines` lines of the same 8 glyphs, after the glyphs at `ahead` and before those at `behind`.
    auto repeating = [](int lines, std::vector<Bounds<ScaledPixels>> ahead, std::vector<Bounds<ScaledPixels>> behind = {}) {
        std::vector<MonochromeSprite> glyphs;
        // Tiles 99 and 98 mark the glyphs ahead and behind; the repeated lines use only 0 to 7, so
        // an added record matches none of them.
        auto glyph = [&](Bounds<ScaledPixels> b, std::uint32_t tile) {
            MonochromeSprite g;
            g.order = 1;
            g.bounds = b;
            g.content_mask = {scaled_rect(0, 0, 400, 400)};
            g.tile.tile_id = TileId{tile};
            glyphs.push_back(g);
        };
        for (auto const& b : ahead) {
            glyph(b, 99);
        }
        for (int line = 0; line < lines; ++line) {
            for (int column = 0; column < 8; ++column) {
                // The tile depends on the column alone. Glyph 8 is therefore glyph 0 moved 20
                // pixels down, and a search that took the first likeness would report a scroll
                // where nothing moved.
                glyph(scaled_rect(10.0f + 9.0f * float(column), 20.0f + 20.0f * float(line), 8, 12), std::uint32_t(column));
            }
        }
        for (auto const& b : behind) {
            glyph(b, 98);
        }
        return glyphs;
    };
    auto first = [](std::vector<MonochromeSprite> glyphs, std::size_t count) {
        glyphs.resize(count);
        return glyphs;
    };
    Case const cases[] = {
        {"a wheel step down: a line leaves at the top, one comes in at the bottom", page(0, 10, 0), page(1, 10, 20),
         {{8, 0, 72, -20.0f}}},
        {"a wheel step up", page(1, 10, 20), page(0, 10, 0), {{0, 8, 72, 20.0f}}},
        {"each draw order a stretch of its own", page(0, 10, 0, true), page(1, 10, 20, true),
         {{4, 0, 36, -20.0f}, {44, 40, 36, -20.0f}}},
        {"a glyph that changed besides moving parts the stretch", page(0, 10, 0),
         changed(page(1, 10, 20), 30, [](MonochromeSprite& g) { g.tile.tile_id = TileId{999}; }),
         {{8, 0, 30, -20.0f}, {39, 31, 41, -20.0f}}},
        {"rows a rounding error off the whole pixels they moved", page(0, 10, 0), page(1, 10, 20.001f),
         {{8, 0, 72, -20.0f}}},
        {"a move by part of a pixel cannot be copied", page(0, 10, 0), page(0, 10, 7.5f), {}},
        {"records in place are a stretch that did not move", page(0, 10, 0), page(0, 10, 0), {{0, 0, 80, 0.0f}}},
        // The same glyphs stand on every line: each could pass for the one a line above moved.
        {"a record added before lines that repeat leaves them in place", repeating(8, {}),
         repeating(8, {scaled_rect(0, 0, 8, 12)}), {{0, 1, 64, 0.0f}}},
        {"a record added after them", repeating(8, {}), repeating(8, {}, {scaled_rect(0, 300, 8, 12)}), {{0, 0, 64, 0.0f}}},
        {"glyphs turned by a transformation are placed by it", turned(page(0, 10, 0)), turned(page(1, 10, 20)), {}},
        {"a short stretch is left to be compared record by record", page(0, 1, 0), first(page(0, 1, 20), 3), {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MovedRun> runs;
        find_moved_runs(std::span<MonochromeSprite const>(c.before), std::span<MonochromeSprite const>(c.now), runs);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(MovedRuns, AQuadWithAPatternIsLaidFromTheWindowAndDoesNotMoveWithIt)
{
    std::vector<Quad> before, now;
    for (int i = 0; i < 20; ++i) {
        Quad q;
        q.bounds = scaled_rect(0, 10.0f * float(i), 100, 10);
        q.background = pattern_slash(rgb(std::uint32_t(i)), 4.0f);
        before.push_back(q);
        // The copy in `before` is already taken, so only the one in `now` moves. Quad i then
        // stands where quad i + 1 stood, and its colour is what tells the two apart.
        q.bounds.origin.y = q.bounds.origin.y + ScaledPixels(10.0f);
        now.push_back(q);
    }
    std::vector<MovedRun> runs;
    find_moved_runs(std::span<Quad const>(before), std::span<Quad const>(now), runs);
    EXPECT_TRUE(runs.empty());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The bounds stay as they were and only the pattern goes, on both sides alike, so the run
        // found next can only be owed to the background.
        before[i].background = now[i].background = solid_background(rgb(std::uint32_t(i)));
    }
    find_moved_runs(std::span<Quad const>(before), std::span<Quad const>(now), runs);
    EXPECT_EQ(runs, (std::vector<MovedRun>{{0, 0, 20, 10.0f}}));
}

}  // namespace
}  // namespace vorn
