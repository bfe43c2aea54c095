// Fill and stroke tessellation of flattened outlines into indexed triangles.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vorn/scene/path_builder.h"

namespace vorn {

namespace {

using P = Point<float>;

// Indices are 16 bits wide; with 65535 vertices the highest index is 65534.
constexpr std::size_t max_vertices = 0xFFFF;

// Appends triangles to a `Tessellation` it only refers to, which must outlive it. Vertices are not
// shared between shapes. Once the limit is hit the overflow flag stays set and no more indices are
// added, so callers may check it late.
class Emitter {
public:
    explicit Emitter(Tessellation& out) : out_(out)
    {
        out_.vertices.reserve(512);
        out_.indices.reserve(1024);
    }

    bool overflowed() const { return overflowed_; }

    std::uint16_t vertex(P p)
    {
        if (out_.vertices.size() >= max_vertices) {
            overflowed_ = true;
            // A placeholder, not a real index; `triangle` and `quad` drop their indices once the
            // flag is set.
            return 0;
        }
        out_.vertices.push_back(p);
        return static_cast<std::uint16_t>(out_.vertices.size() - 1);
    }
    void triangle(P a, P b, P c)
    {
        auto ia = vertex(a), ib = vertex(b), ic = vertex(c);
        // Checked after all the vertices are taken, because any one of them may be the one that
        // did not fit.
        if (!overflowed_) {
            out_.indices.insert(out_.indices.end(), {ia, ib, ic});
        }
    }
    // a-b-c-d in order around the quadrilateral.
    void quad(P a, P b, P c, P d)
    {
        auto ia = vertex(a), ib = vertex(b), ic = vertex(c), id = vertex(d);
        if (!overflowed_) {
            // Split along the a-c diagonal into a-b-c and a-c-d: four vertices and six indices.
            out_.indices.insert(out_.indices.end(), {ia, ib, ic, ia, ic, id});
        }
    }

private:
    Tessellation& out_;
    bool overflowed_ = false;
};

// `t` is the very object the emitter writes to, so the flag is read before the move. On overflow
// the partial triangles are dropped and the caller gets an error.
util::Result<Tessellation> finish(Tessellation&& t, Emitter const& emitter)
{
    if (emitter.overflowed()) {
        return util::fail(fmt::format("too many vertices: a path holds at most {}", max_vertices));
    }
    return std::move(t);
}

struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    // Never divides by zero, since `tessellate_fill` leaves out horizontal edges.
    double x_at(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
};

// Where two edges cross strictly inside both of their y ranges, if they do.
std::optional<double> crossing_y(Edge const& a, Edge const& b)
{
    double lo = std::max(a.y0, b.y0);
    double hi = std::min(a.y1, b.y1);
    if (!(lo < hi)) {
        return std::nullopt;
    }
    // The horizontal distance between the edges at both ends of their shared range; they cross
    // where its sign changes. For (0,0)-(10,10) and (10,0)-(0,10) it goes from -10 to 10, so t is
    // 0.5 and the crossing lies at y = 5.
    double da = a.x_at(lo) - b.x_at(lo);
    double db = a.x_at(hi) - b.x_at(hi);
    // Edges that merely touch at `lo` or `hi` need no extra cut, because those heights are ends of
    // edges and are cuts already.
    if ((da < 0) == (db < 0) || da == 0 || db == 0) {
        return std::nullopt;
    }
    double t = da / (da - db);
    return lo + (hi - lo) * t;
}

}  // namespace

// Slab decomposition: the plane is cut at every vertex and every crossing, so that within one slab
// no two edges cross; there the edges, sorted by x, bound the inside in even-odd pairs, and each
// pair is one trapezoid. Simple, exact for any self-intersecting outline.
util::Result<Tessellation> tessellate_fill(std::vector<Polyline> const& polylines)
{
    std::vector<Edge> edges;
    for (auto const& line : polylines) {
        std::size_t n = line.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            P a = line.points[i];
            P b = line.points[(i + 1) % n];  // fills close every sub-path
            // A horizontal edge bounds nothing within a slab, and `x_at` could not handle it. This
            // also drops the edge from a lone point to itself.
            if (a.y == b.y) {
                continue;
            }
            // Turning the edge to run downwards loses its direction, which the even-odd rule does
            // not need.
            if (a.y > b.y) {
                std::swap(a, b);
            }
            edges.push_back({a.x, a.y, b.x, b.y});
        }
    }
    Tessellation out;
    Emitter emit(out);
    if (edges.empty()) {
        return finish(std::move(out), emit);
    }

    // Both the early end of the pair search and the `next_edge` cursor below rely on this order.
    std::sort(edges.begin(), edges.end(), [](Edge const& a, Edge const& b) { return a.y0 < b.y0; });
    std::vector<double> ys;
    for (auto const& e : edges) {
        ys.push_back(e.y0);
        ys.push_back(e.y1);
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size() && edges[j].y0 < edges[i].y1; ++j) {
            if (auto y = crossing_y(edges[i], edges[j])) {
                ys.push_back(*y);
            }
        }
    }
    // Sorting first puts equal heights side by side for `unique`; without the duplicates every
    // slab has a height above zero.
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Edge const*> active;
    std::vector<std::pair<double, Edge const*>> crossing;
    std::size_t next_edge = 0;
    for (std::size_t s = 0; s + 1 < ys.size(); ++s) {
        double top = ys[s];
        double bottom = ys[s + 1];
        while (next_edge < edges.size() && edges[next_edge].y0 <= top) {
            active.push_back(&edges[next_edge++]);
        }
        // An edge ending exactly at `top` belongs to the slab above. Since both ends of every edge
        // are cuts, those that remain reach through the whole slab.
        std::erase_if(active, [&](Edge const* e) { return e->y1 <= top; });
        crossing.clear();
        // Edges may meet at the top or bottom of a slab, where their x values tie; halfway down
        // their order is clear.
        double mid = (top + bottom) / 2;
        for (Edge const* e : active) {
            if (e->y0 <= top && e->y1 >= bottom) {
                crossing.emplace_back(e->x_at(mid), e);
            }
        }
        std::sort(crossing.begin(), crossing.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
        // With crossings at 0, 3, 7 and 10, as in a square with a hole, the pairs fill 0-3 and
        // 7-10 and leave 3-7 empty.
        for (std::size_t k = 0; k + 1 < crossing.size(); k += 2) {
            Edge const& l = *crossing[k].second;
            Edge const& r = *crossing[k + 1].second;
            auto f = [](double v) { return static_cast<float>(v); };
            // Where the two edges meet at a corner, two points of the quad coincide and one of its
            // triangles has no area, which is harmless.
            emit.quad({f(l.x_at(top)), f(top)}, {f(r.x_at(top)), f(top)}, {f(r.x_at(bottom)), f(bottom)},
                      {f(l.x_at(bottom)), f(bottom)});
            if (emit.overflowed()) {
                return finish(std::move(out), emit);
            }
        }
    }
    return finish(std::move(out), emit);
}

namespace {

P sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P add(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P mul(P a, float f) { return {a.x * f, a.y * f}; }
// Positive when `b` lies clockwise of `a` on screen: (1,0) and (0,1) give 1.
float cross(P a, P b) { return a.x * b.y - a.y * b.x; }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
P normalize(P v)
{
    float len = std::hypot(v.x, v.y);
    // A zero vector stays zero instead of being divided by its length.
    return len > 0 ? mul(v, 1.0f / len) : P{};
}
// The left-hand normal of a direction (y points down, so "left" turns counter-clockwise on screen).
P normal(P d) { return {d.y, -d.x}; }

// Fills an arc with triangles around `center`. `from` must be the point at `start_angle`, as the
// first triangle starts there and so meets the stroke's edge exactly.
void fan(Emitter& emit, P center, P from, float start_angle, float sweep, float radius, float tolerance)
{
    // A chord over angle t strays from the arc by radius * (1 - cos(t / 2)), so the widest step
    // allowed is 2 * acos(1 - tolerance / radius). With radius 10 and tolerance 0.1 that is about
    // 0.283, and a half circle takes 12 steps.
    int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) /
                                                      (2.0f * std::acos(std::max(0.0f, 1.0f - tolerance / std::max(radius, tolerance)))))),
                           1, 64);
    P prev = from;
    for (int i = 1; i <= steps; ++i) {
        // Each angle is worked out from the start, so rounding errors don't add up along the arc.
        float a = start_angle + sweep * static_cast<float>(i) / steps;
        P next = add(center, {std::cos(a) * radius, std::sin(a) * radius});
        emit.triangle(center, prev, next);
        prev = next;
    }
}

// `outward` is a unit vector pointing away from the line. A kind that is neither square nor round
// adds nothing, and the stroke ends flat at `at`.
void cap(Emitter& emit, P at, P outward, float half, LineCap kind, float tolerance)
{
    P n = normal(outward);
    if (kind == LineCap::Square) {
        P ext = mul(outward, half);
        emit.quad(add(at, mul(n, half)), add(add(at, mul(n, half)), ext), add(sub(at, mul(n, half)), ext),
                  sub(at, mul(n, half)));
    } else if (kind == LineCap::Round) {
        P from = add(at, mul(n, half));
        float start = std::atan2(n.y, n.x);
        // From the left normal, sweeping through `outward` to the right normal.
        float sweep = cross(n, outward) > 0 ? std::numbers::pi_v<float> : -std::numbers::pi_v<float>;
        fan(emit, at, from, start, sweep, half, tolerance);
    }
}

// The wedge that fills the outer side of the turn at `at` between the incoming and outgoing
// directions.
void join(Emitter& emit, P at, P d_in, P d_out, float half, StrokeOptions const& options)
{
    float turn = cross(d_in, d_out);
    // A full reversal also has a cross product near zero, but its dot product is negative, so it
    // still gets a join.
    if (std::fabs(turn) < 1e-6f && dot(d_in, d_out) > 0) {
        return;  // straight on
    }
    // The outer side is the normal side when the path turns clockwise on screen (y down), else the other.
    float side = turn > 0 ? 1.0f : -1.0f;
    // `a` and `b` are the outer corners of the two segments' quads, with the gap to fill between
    // them. Turning from (1,0) to (0,1) at the origin with `half` 2 gives (0,-2) and (2,0).
    P a = add(at, mul(normal(d_in), half * side));
    P b = add(at, mul(normal(d_out), half * side));
    switch (options.line_join) {
    case LineJoin::Round: {
        P na = normal(d_in);
        float start = std::atan2(na.y * side, na.x * side);
        float end = std::atan2(normal(d_out).y * side, normal(d_out).x * side);
        // The angles come from `atan2`, so their difference can go the long way round. From 3 to
        // -3 it is -6, which the loops below turn into about 0.283.
        float sweep = end - start;
        while (sweep > std::numbers::pi_v<float>) sweep -= 2 * std::numbers::pi_v<float>;
        while (sweep < -std::numbers::pi_v<float>) sweep += 2 * std::numbers::pi_v<float>;
        fan(emit, at, a, start, sweep, half, options.tolerance);
        return;
    }
    case LineJoin::Miter: {
        P bisector = normalize(add(mul(normal(d_in), side), mul(normal(d_out), side)));
        float cos_half = dot(bisector, mul(normal(d_in), side));
        // The miter's length over the stroke width is 1 / sin(theta / 2) = 1 / cos_half.
        if (cos_half > 1e-6f && 1.0f / cos_half <= options.miter_limit) {
            // For the right-angle turn above, `cos_half` is about 0.707 and the tip lands at
            // (2,-2), where the outer edges of both segments meet.
            P tip = add(at, mul(bisector, half / cos_half));
            emit.quad(at, a, tip, b);
            return;
        }
        // A miter beyond the limit, or a reversal whose tip would be endlessly far away, is cut
        // off as a bevel.
        [[fallthrough]];
    }
    case LineJoin::Bevel: emit.triangle(at, a, b); return;
    }
}

}  // namespace

// Builds the stroke from separate pieces: a quad for each segment, a wedge at each corner and a
// cap at each open end. The pieces overlap on the inner side of turns, so some of the area is
// covered more than once.
util::Result<Tessellation> tessellate_stroke(std::vector<Polyline> const& polylines, StrokeOptions const& options)
{
    Tessellation out;
    Emitter emit(out);
    float half = options.line_width.value / 2.0f;
    // Written as a negation so that NaN is caught along with zero and negative widths; the result
    // is an empty success.
    if (!(half > 0.0f)) {
        return finish(std::move(out), emit);
    }
    for (auto const& line : polylines) {
        std::vector<P> pts;
        for (P p : line.points) {
            // Repeated points would give segments of zero length, which have no direction for the
            // quads, joins and caps.
            if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) {
                pts.push_back(p);
            }
        }
        bool closed = line.closed;
        // A closed line may repeat its first point at the end; the wrap-around below already
        // supplies that segment.
        if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
            pts.pop_back();
        }
        if (pts.size() < 2) {
            continue;
        }
        // Four points make four segments when closed, the last leading back to the first, and
        // three when open.
        std::size_t segments = closed ? pts.size() : pts.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            P a = pts[i];
            P b = pts[(i + 1) % pts.size()];
            P n = mul(normal(normalize(sub(b, a))), half);
            emit.quad(add(a, n), add(b, n), sub(b, n), sub(a, n));
        }
        // The ends of an open line get caps instead of joins.
        std::size_t first_join = closed ? 0 : 1;
        std::size_t last_join = closed ? pts.size() : pts.size() - 1;
        for (std::size_t i = first_join; i < last_join; ++i) {
            P at = pts[i];
            // Adding the size before subtracting keeps the unsigned index from wrapping: for `i` 0
            // of 4 points it gives 3.
            P prev = pts[(i + pts.size() - 1) % pts.size()];
            P next = pts[(i + 1) % pts.size()];
            join(emit, at, normalize(sub(at, prev)), normalize(sub(next, at)), half, options);
        }
        if (!closed) {
            // Both directions point out of the line, from the neighbouring point towards the end.
            cap(emit, pts.front(), normalize(sub(pts[0], pts[1])), half, options.start_cap, options.tolerance);
            cap(emit, pts.back(), normalize(sub(pts.back(), pts[pts.size() - 2])), half, options.end_cap,
                options.tolerance);
        }
        if (emit.overflowed()) {
            break;
        }
    }
    return finish(std::move(out), emit);
}

}  // namespace vorn
