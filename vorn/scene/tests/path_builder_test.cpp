// Building filled, stroked and dashed paths.

#include "vorn/scene/path_builder.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vorn {
namespace {

Point<Pixels> pt(float x, float y) { return {px(x), px(y)}; }

// Whether a point lies inside any triangle of the path (strictly, away from edges).
int coverage(Path<Pixels> const& path, float x, float y)
{
    int hits = 0;
    // The vertices are a plain triangle list, three to a triangle with no index list beside it.
    for (std::size_t i = 0; i + 2 < path.vertices.size(); i += 3) {
        auto p = [&](std::size_t k) { return path.vertices[i + k].xy_position; };
        // The sign tells on which side of the line from a to b the point (x, y) lies; it is zero
        // when the point is on that line.
        auto side = [&](Point<Pixels> a, Point<Pixels> b) {
            return (b.x.value - a.x.value) * (y - a.y.value) - (b.y.value - a.y.value) * (x - a.x.value);
        };
        float d0 = side(p(0), p(1)), d1 = side(p(1), p(2)), d2 = side(p(2), p(0));
        bool neg = d0 < 0 || d1 < 0 || d2 < 0;
        bool pos = d0 > 0 || d1 > 0 || d2 > 0;
        // Signs that agree mean inside, whichever way the triangle winds. Three zeros come from a
        // triangle without area and are not a hit. One zero does not rule a hit out, so a point on
        // an edge shared by two triangles would count twice; tests that want an exact count must
        // stay off edges.
        if (!(neg && pos) && (neg || pos)) {
            ++hits;
        }
    }
    return hits;
}

bool covered(Path<Pixels> const& path, float x, float y) { return coverage(path, x, y) > 0; }

// Builds a path that is expected to succeed. A failure is recorded with its error text and gives
// back an empty path, so the calling test goes on and its later checks run against no vertices.
Path<Pixels> built(PathBuilder&& builder)
{
    auto result = std::move(builder).build();
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().chain_text());
    return result ? std::move(*result) : Path<Pixels>{};
}

TEST(PathBuilder, StrokedSegmentIsOnePixelTallAndFillsSolid)
{
    // The chained calls act on the builder itself, so std::move is needed to hand it to `built`,
    // which takes an rvalue. The temporary lives until the whole expression is done.
    auto path = built(std::move(PathBuilder::stroke(px(1)).move_to(pt(0, 0)).line_to(pt(10, 0))));
    EXPECT_NEAR(path.bounds.size.width.value, 10.0f, 1e-4);
    EXPECT_NEAR(path.bounds.size.height.value, 1.0f, 1e-4);
    // The stroke is centred on its line: width 1 around y 0 reaches from -0.5 to 0.5. The ends add
    // nothing, so the width stays 10.
    EXPECT_NEAR(path.bounds.origin.y.value, -0.5f, 1e-4);
    ASSERT_FALSE(path.vertices.empty());
    EXPECT_EQ(path.vertices.size() % 3, 0u);
    for (auto const& v : path.vertices) {
        // With the same value at all three corners, interpolation gives that value across the
        // whole triangle.
        EXPECT_EQ(v.st_position, (Point<float>{0.0f, 1.0f}));
    }
    EXPECT_EQ(path.order, 0u);
    EXPECT_EQ(path.color.solid.a, 0.0f);
}

TEST(PathBuilder, FillsByTheEvenOddRuleAndHandlesCrossings)
{
    auto b = PathBuilder::fill();
    b.move_to(pt(0, 0)).line_to(pt(10, 0)).line_to(pt(10, 10)).line_to(pt(0, 10)).close();
    // The second square overlaps the first from 5 to 10 on both axes. A point there, such as (7,
    // 7), is inside two outlines, an even number, while (2, 2) and (12, 12) are inside one.
    b.move_to(pt(5, 5)).line_to(pt(15, 5)).line_to(pt(15, 15)).line_to(pt(5, 15)).close();
    auto path = built(std::move(b));
    EXPECT_TRUE(covered(path, 2, 2));
    EXPECT_TRUE(covered(path, 12, 12));
    EXPECT_FALSE(covered(path, 7, 7));  // the overlap is outside under even-odd
    EXPECT_FALSE(covered(path, 12, 2));
    EXPECT_EQ(coverage(path, 2, 8), 1);  // no triangle drawn twice

    // A self-crossing bow tie: both lobes inside, nothing beyond.
    auto bow = built(std::move(PathBuilder::fill().move_to(pt(0, 0)).line_to(pt(10, 10)).line_to(pt(10, 0)).line_to(pt(0, 10)).close()));
    // The second and fourth edges are the sides x = 10 and x = 0, and the two diagonals meet at
    // (5, 5), which is not a point of the outline. The lobes open left and right of it, leaving
    // (5, 1) and (5, 9) outside.
    EXPECT_TRUE(covered(bow, 1, 5));
    EXPECT_TRUE(covered(bow, 9, 5));
    EXPECT_FALSE(covered(bow, 5, 1));
    EXPECT_FALSE(covered(bow, 5, 9));
}

TEST(PathBuilder, FlattensCurvesWithinTolerance)
{
    Outline outline;
    // Begin takes one point, Quadratic a control point and an end, Cubic two control points and an
    // end, and End none: six points in all. Each curve starts where the one before it ended.
    outline.verbs = {Outline::Verb::Begin, Outline::Verb::Quadratic, Outline::Verb::Cubic, Outline::Verb::End};
    outline.points = {{0, 0}, {50, 100}, {100, 0}, {120, -50}, {180, 50}, {200, 0}};
    auto lines = flatten(outline, 0.1f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].points.size(), 10u);
    EXPECT_EQ(lines[0].points.back(), (Point<float>{200, 0}));
    // Every chord midpoint lies within the tolerance of the quadratic (sampled densely).
    auto quad_at = [](float t) {
        // In x this comes to 100t, so x rises steadily from 0 to 100 while y peaks at 50. That is
        // why the loop below can stop at x = 100, where the cubic takes over.
        float u = 1 - t;
        return Point<float>{u * u * 0 + 2 * u * t * 50 + t * t * 100, 2 * u * t * 100};
    };
    for (std::size_t i = 1; i < lines[0].points.size() && lines[0].points[i].x <= 100; ++i) {
        Point<float> mid{(lines[0].points[i - 1].x + lines[0].points[i].x) / 2,
                         (lines[0].points[i - 1].y + lines[0].points[i].y) / 2};
        float best = 1e9f;
        for (int k = 0; k <= 4000; ++k) {
            auto q = quad_at(k / 4000.0f);
            best = std::min(best, std::hypot(q.x - mid.x, q.y - mid.y));
        }
        // The samples lie at most about 224 / 4000 = 0.056 apart, so the nearest can be some 0.028
        // along the curve from the true closest point. A distance of 0.1 may then measure as about
        // 0.104, which the limit of 0.11 leaves room for.
        EXPECT_LE(best, 0.11f) << "segment " << i;
    }
}

TEST(PathBuilder, JoinsAndCaps)
{
    auto corner = [](LineJoin join) {
        auto b = PathBuilder::stroke(px(2));
        b.stroke_options()->line_join = join;
        b.move_to(pt(0, 0)).line_to(pt(10, 0)).line_to(pt(10, 10));
        return built(std::move(b));
    };
    struct Case {
        LineJoin join;
        bool tip;    // (10.9, -0.9): only a miter reaches it
        bool round;  // (10.6, -0.6): inside a round join, outside a bevel
    };
    // The stroke reaches 1 pixel either side, so the miter's tip is at (11, -1). From the corner
    // (10, 0), the point (10.6, -0.6) is 0.85 away and inside a round join of radius 1, while
    // (10.9, -0.9) is 1.27 away and outside it. The bevel cuts from (10, -1) to (11, 0) and leaves
    // out both.
    for (auto c : {Case{LineJoin::Miter, true, true}, Case{LineJoin::Bevel, false, false}, Case{LineJoin::Round, false, true}}) {
        auto path = corner(c.join);
        EXPECT_EQ(covered(path, 10.9f, -0.9f), c.tip) << int(c.join);
        EXPECT_EQ(covered(path, 10.6f, -0.6f), c.round) << int(c.join);
        EXPECT_TRUE(covered(path, 9.5f, 0.5f));  // the inner side
    }

    // Beyond the miter limit of 4 a sharp turn falls back to a bevel.
    auto sharp = built(std::move(PathBuilder::stroke(px(2)).move_to(pt(0, 0)).line_to(pt(20, 0)).line_to(pt(0, 2))));
    // The two segments meet at about 5.7 degrees, where a miter would run some 20 pixels past the
    // corner and cover this point. A bevel stays within 1 pixel of (20, 0).
    EXPECT_FALSE(covered(sharp, 23.0f, 0.0f));

    auto capped = [](LineCap cap) {
        auto b = PathBuilder::stroke(px(2));
        b.stroke_options()->start_cap = cap;
        b.stroke_options()->end_cap = cap;
        b.move_to(pt(0, 0)).line_to(pt(10, 0));
        return built(std::move(b));
    };
    // With a half width of 1, a butt cap ends at x 0, a square one at -1 and 11, and a round one
    // is a half circle of radius 1: (-0.7, 0.1) is 0.71 from the end and inside, (-0.8, -0.8) is
    // 1.13 away and outside.
    EXPECT_FALSE(covered(capped(LineCap::Butt), -0.5f, 0.2f));
    EXPECT_TRUE(covered(capped(LineCap::Square), -0.5f, 0.2f));
    EXPECT_TRUE(covered(capped(LineCap::Square), 10.9f, 0.9f));
    EXPECT_TRUE(covered(capped(LineCap::Round), -0.7f, 0.1f));
    EXPECT_FALSE(covered(capped(LineCap::Round), -0.8f, -0.8f));
}

// The x ranges a dashed horizontal line draws, read back from the dashed polylines.
std::vector<std::pair<float, float>> dashes_of(float length, std::vector<float> pattern)
{
    std::vector<Polyline> line{{{{0, 0}, {length, 0}}, false}};
    auto result = dash(line, pattern);
    EXPECT_TRUE(result.has_value());
    std::vector<std::pair<float, float>> out;
    // The result has two layers: an error when the dashing is refused, and an empty optional when
    // the pattern does not dash at all. Either gives no ranges here.
    if (result && *result) {
        for (auto const& piece : **result) {
            out.emplace_back(piece.points.front().x, piece.points.back().x);
        }
    }
    return out;
}

TEST(PathBuilder, DashPatterns)
{
    using Ranges = std::vector<std::pair<float, float>>;
    // The second dash would run from 6 to 10 and just fits. On a length of 5 the gap from 4 to 6
    // outlasts the line. A lone 3 serves as both dash and gap, drawing 0 to 3 and 6 to 9.
    EXPECT_EQ(dashes_of(10, {4, 2}), (Ranges{{0, 4}, {6, 10}}));
    EXPECT_EQ(dashes_of(5, {4, 2}), (Ranges{{0, 4}}));
    EXPECT_EQ(dashes_of(10, {3}), (Ranges{{0, 3}, {6, 9}}));
    // An odd pattern swaps roles between repetitions: draw 4, skip 2, draw 1, skip 4, draw 2, ...
    EXPECT_EQ(dashes_of(16, {4, 2, 1}), (Ranges{{0, 4}, {6, 7}, {11, 13}, {14, 16}}));

    // A dash crosses into the next sub-path as a separate piece.
    std::vector<Polyline> two{{{{0, 0}, {3, 0}}, false}, {{{0, 5}, {3, 5}}, false}};
    auto split = dash(two, {4, 10});
    ASSERT_TRUE(split && *split);
    ASSERT_EQ((*split)->size(), 2u);
    // The pattern carries on over the break: 3 of the dash's 4 units are spent on the first line,
    // so 1 is left for the second.
    EXPECT_EQ((**split)[1].points.back(), (Point<float>{1, 5}));
}

TEST(PathBuilder, DashPatternWithoutPositiveLengthStrokesUndashed)
{
    std::vector<Polyline> line{{{{0, 0}, {10, 0}}, false}};
    // None of these has a positive sum: 4 and -4 cancel out, and a NaN makes the sum NaN, which is
    // not greater than zero. Such a pattern is no error; the empty optional tells the caller to
    // stroke the line whole.
    for (auto pattern : std::vector<std::vector<float>>{{}, {0}, {0, 0}, {4, -4}, {-1}, {NAN, 1}}) {
        auto result = dash(line, pattern);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->has_value()) << pattern.size();
    }
    auto b = PathBuilder::stroke(px(1));
    b.move_to(pt(0, 0)).line_to(pt(10, 0)).dash_array({px(0), px(0)});
    auto path = built(std::move(b));
    EXPECT_TRUE(covered(path, 5, 0.2f));
    EXPECT_NEAR(path.bounds.size.width.value, 10.0f, 1e-4);

    // A pattern far finer than the outline is refused instead of walked for ages.
    auto fine = dash(line, {1e-9f, 1e-9f});
    // Ten pixels at 2e-9 a repetition would take five billion repetitions. Unlike a pattern
    // without length, this is an error.
    EXPECT_FALSE(fine.has_value());
}

TEST(PathBuilder, EmptyOutlinesBuildEmptyPaths)
{
    // A line back to its own start has no length to dash, so nothing is drawn and the bounds stay
    // at their default.
    auto dashed = built(std::move(PathBuilder::stroke(px(1)).move_to(pt(3, 3)).line_to(pt(3, 3)).dash_array({px(2)})));
    EXPECT_TRUE(dashed.vertices.empty());
    EXPECT_EQ(dashed.bounds, Bounds<Pixels>{});
    EXPECT_TRUE(built(PathBuilder::fill()).vertices.empty());
}

TEST(PathBuilder, TransformMovesThePathButNotTheStrokeWidth)
{
    auto plain = built(std::move(PathBuilder::stroke(px(2)).move_to(pt(0, 0)).line_to(pt(10, 0))));
    auto moved = built(std::move(PathBuilder::stroke(px(2)).move_to(pt(0, 0)).line_to(pt(10, 0)).transform(PathTransform::translation(5, 5))));
    EXPECT_NEAR(moved.bounds.origin.x.value - plain.bounds.origin.x.value, 5.0f, 1e-4);
    EXPECT_NEAR(moved.bounds.origin.y.value - plain.bounds.origin.y.value, 5.0f, 1e-4);
    EXPECT_NEAR(moved.bounds.size.height.value, 2.0f, 1e-4);
    auto scaled = built(std::move(PathBuilder::stroke(px(2)).move_to(pt(0, 0)).line_to(pt(10, 0)).transform(PathTransform::scale(3, 3))));
    EXPECT_NEAR(scaled.bounds.size.width.value, 30.0f, 1e-4);
    // The points are scaled before the stroke is laid around them. Scaling the finished stroke
    // would have made it 6 high.
    EXPECT_NEAR(scaled.bounds.size.height.value, 2.0f, 1e-4);
}

TEST(PathBuilder, FillIgnoresTheDashArray)
{
    auto b = PathBuilder::fill();
    b.move_to(pt(0, 0)).line_to(pt(10, 0)).line_to(pt(10, 10)).line_to(pt(0, 10)).close().dash_array({px(1), px(5)});
    auto path = built(std::move(b));
    // Dashes of 1 with gaps of 5 would leave out most of the outline, yet the interior is filled
    // right through.
    EXPECT_TRUE(covered(path, 5, 5));
    EXPECT_TRUE(covered(path, 9, 1));
}

TEST(PathBuilder, TooManyVerticesIsAnError)
{
    auto b = PathBuilder::stroke(px(1));
    b.move_to(pt(0, 0));
    // A zigzag of 19999 segments. At two triangles each they alone need 119994 vertices, before
    // any joins are added.
    for (int i = 1; i < 20000; ++i) {
        b.line_to(pt(float(i), float(i % 2) * 5));
    }
    // Calls build directly, as `built` would count the expected error as a failure.
    auto result = std::move(b).build();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().chain_text(), "tessellating the path: too many vertices: a path holds at most 65535");
}

}  // namespace
}  // namespace vorn
