#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "util/error.h"
#include "vorn/scene/primitives.h"

namespace vorn {

enum class LineCap : std::uint8_t { Butt, Square, Round };
enum class LineJoin : std::uint8_t { Miter, Bevel, Round };

struct StrokeOptions {
    Pixels line_width{1.0f};
    LineCap start_cap = LineCap::Butt;
    LineCap end_cap = LineCap::Butt;
    LineJoin line_join = LineJoin::Miter;
    float miter_limit = 4.0f;
    float tolerance = 0.1f;
};

// Fills use the even-odd rule: a point is inside when a ray from it crosses the outline an odd
// number of times. Self-intersecting outlines are handled.
struct FillOptions {
    float tolerance = 0.1f;
};

// (x, y) -> (x*m11 + y*m21 + m31, x*m12 + y*m22 + m32).
struct PathTransform {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, m31 = 0, m32 = 0;
    static PathTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static PathTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    Point<float> apply(Point<float> p) const { return {p.x * m11 + p.y * m21 + m31, p.x * m12 + p.y * m22 + m32}; }
};

// An outline in logical pixels: sub-paths of lines and curves, as recorded commands.
struct Outline {
    enum class Verb : std::uint8_t { Begin, Line, Quadratic, Cubic, Close, End };
    std::vector<Point<float>> points;
    std::vector<Verb> verbs;
};

// A flattened sub-path: a polyline, closed or open.
struct Polyline {
    std::vector<Point<float>> points;
    bool closed = false;
};

// Triangles as the tessellator emits them: positions and 16-bit indices, three per triangle.
struct Tessellation {
    std::vector<Point<float>> vertices;
    std::vector<std::uint16_t> indices;
};

// Turns an outline into polylines, curves split until they stay within `tolerance` of the curve.
std::vector<Polyline> flatten(Outline const& outline, float tolerance);
// The polylines' total length (closed ones include their closing segment).
double measure(std::vector<Polyline> const& polylines);
// The pieces of the outline that a dash pattern draws. An empty pattern, or one whose entries do
// not add up to a positive length, gives nullopt: the outline is stroked undashed.
util::Result<std::optional<std::vector<Polyline>>> dash(std::vector<Polyline> const& polylines,
                                                        std::vector<float> const& pattern);
util::Result<Tessellation> tessellate_fill(std::vector<Polyline> const& polylines);
util::Result<Tessellation> tessellate_stroke(std::vector<Polyline> const& polylines, StrokeOptions const& options);

// How views draw vector shapes: an outline of commands in logical pixels, filled or stroked, built
// into a scene path whose triangles the path shader fills solid.
class PathBuilder {
public:
    static PathBuilder stroke(Pixels width);
    static PathBuilder fill();

    PathBuilder& move_to(Point<Pixels> p);
    PathBuilder& line_to(Point<Pixels> p);
    PathBuilder& quadratic_bezier_to(Point<Pixels> control, Point<Pixels> to);
    PathBuilder& cubic_bezier_to(Point<Pixels> control_a, Point<Pixels> control_b, Point<Pixels> to);
    PathBuilder& close();
    // Stroke in dashes of these lengths (drawn, skipped, drawn, ...). Ignored by fills.
    PathBuilder& dash_array(std::vector<Pixels> lengths);
    // Applied to every point before tessellating; the stroke width is not transformed.
    PathBuilder& transform(PathTransform t);

    StrokeOptions* stroke_options() { return stroke_ ? &*stroke_ : nullptr; }

    util::Result<Path<Pixels>> build() &&;

private:
    PathBuilder() = default;
    void end_open_subpath();

    std::optional<StrokeOptions> stroke_;
    FillOptions fill_;
    Outline outline_;
    bool subpath_open_ = false;
    std::optional<std::vector<Pixels>> dash_array_;
    std::optional<PathTransform> transform_;
};

// A scene path of the triangles, each vertex with curve coordinates (0, 1) so it fills solid.
Path<Pixels> build_path(Tessellation const& tessellation);

}  // namespace vorn
