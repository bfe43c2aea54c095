// Building filled and stroked paths from lines and curves.

#include "vorn/scene/path_builder.h"

namespace vorn {

namespace {

Point<float> raw(Point<Pixels> p) { return {p.x.value, p.y.value}; }

// Outlines are measured for dashing at a finer tolerance than they are drawn, so dash lengths hold
// on curves too.
constexpr float measuring_tolerance = 0.01f;

}  // namespace

// Having stroke_ set is what later makes build() stroke rather than fill, and what makes
// stroke_options() return non-null.
PathBuilder PathBuilder::stroke(Pixels width)
{
    PathBuilder b;
    b.stroke_ = StrokeOptions{};
    b.stroke_->line_width = width;
    return b;
}

PathBuilder PathBuilder::fill() { return PathBuilder{}; }

// Does nothing when no sub-path is open, so move_to() and build() can both call it without writing
// a second End.
void PathBuilder::end_open_subpath()
{
    if (subpath_open_) {
        outline_.verbs.push_back(Outline::Verb::End);
        subpath_open_ = false;
    }
}

// Two calls in a row record Begin, End, Begin: the first point stays in the outline as a sub-path
// of its own, which flatten() turns into a one-point polyline.
PathBuilder& PathBuilder::move_to(Point<Pixels> p)
{
    end_open_subpath();
    outline_.verbs.push_back(Outline::Verb::Begin);
    outline_.points.push_back(raw(p));
    subpath_open_ = true;
    return *this;
}

PathBuilder& PathBuilder::line_to(Point<Pixels> p)
{
    // With nothing open, as at the start or after close(), the point begins a new sub-path and no
    // segment is drawn to it.
    if (!subpath_open_) {
        return move_to(p);
    }
    outline_.verbs.push_back(Outline::Verb::Line);
    outline_.points.push_back(raw(p));
    return *this;
}

PathBuilder& PathBuilder::quadratic_bezier_to(Point<Pixels> control, Point<Pixels> to)
{
    // Every curve verb must follow a Begin, since flatten() takes the curve's start from the point
    // before it. With none open, the control point is dropped and only the end point is kept.
    if (!subpath_open_) {
        return move_to(to);
    }
    outline_.verbs.push_back(Outline::Verb::Quadratic);
    outline_.points.insert(outline_.points.end(), {raw(control), raw(to)});
    return *this;
}

PathBuilder& PathBuilder::cubic_bezier_to(Point<Pixels> control_a, Point<Pixels> control_b, Point<Pixels> to)
{
    if (!subpath_open_) {
        return move_to(to);
    }
    outline_.verbs.push_back(Outline::Verb::Cubic);
    outline_.points.insert(outline_.points.end(), {raw(control_a), raw(control_b), raw(to)});
    return *this;
}

PathBuilder& PathBuilder::close()
{
    // Close ends the sub-path in place of End, so clearing the flag keeps end_open_subpath() from
    // adding an End after it.
    if (subpath_open_) {
        outline_.verbs.push_back(Outline::Verb::Close);
        subpath_open_ = false;
    }
    return *this;
}

PathBuilder& PathBuilder::dash_array(std::vector<Pixels> lengths)
{
    dash_array_ = std::move(lengths);
    return *this;
}

PathBuilder& PathBuilder::transform(PathTransform t)
{
    // A later call replaces the earlier transform; the two are not combined.
    transform_ = t;
    return *this;
}

// Callable only on an rvalue because it uses the builder up: the transform is written over the
// recorded points, so a second run would apply it twice.
util::Result<Path<Pixels>> PathBuilder::build() &&
{
    end_open_subpath();
    // Done before flattening, so curve tolerances and dash lengths are both measured in
    // transformed units.
    if (transform_) {
        for (auto& p : outline_.points) {
            p = transform_->apply(p);
        }
    }

    util::Result<Tessellation> tessellation;
    if (!stroke_) {
        tessellation = tessellate_fill(flatten(outline_, fill_.tolerance));
    } else {
        std::vector<Polyline> lines = flatten(outline_, stroke_->tolerance);
        if (dash_array_) {
            std::vector<float> pattern;
            for (Pixels d : *dash_array_) {
                pattern.push_back(d.value);
            }
            auto dashed = dash(flatten(outline_, measuring_tolerance), pattern);
            if (!dashed) {
                return std::unexpected(std::move(dashed.error()).context("dashing the outline"));
            }
            // An empty optional means the pattern draws no dashes and the solid `lines` stay. A
            // present but empty list replaces them, leaving nothing to stroke.
            if (*dashed) {
                lines = std::move(**dashed);
            }
        }
        tessellation = tessellate_stroke(lines, *stroke_);
    }
    if (!tessellation) {
        return std::unexpected(std::move(tessellation.error()).context("tessellating the path"));
    }
    return build_path(*tessellation);
}

Path<Pixels> build_path(Tessellation const& t)
{
    // Without vertices, at(0) below would read past the end.
    if (t.vertices.empty()) {
        return Path<Pixels>{};
    }
    auto at = [&](std::uint16_t i) { return Point<Pixels>{px(t.vertices[i].x), px(t.vertices[i].y)}; };
    Path<Pixels> path(at(0));
    // Triangles are stored unindexed, one path vertex for each index.
    path.vertices.reserve(t.indices.size());
    Point<float> const solid{0.0f, 1.0f};
    // Adding 2 to `i` rather than taking it from the unsigned size avoids wrapping on an empty
    // list. Indices short of a full triangle are left out: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < t.indices.size(); i += 3) {
        path.push_triangle({at(t.indices[i]), at(t.indices[i + 1]), at(t.indices[i + 2])}, {solid, solid, solid});
    }
    return path;
}

}  // namespace vorn
