// The figure's pixels from its frame: a signed distance field of the blended poses and the trail,
// shaded into an anti-aliased body with a pale core, a gradient and a two-part glow. Only the
// tiles near the outline take the exact distance; a coarse grid of samples and a Lipschitz bound
// tell which tiles can show only glow (interpolated) and which nothing at all.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <variant>
#include <vector>

#include "presence/cursor.h"
#include "presence/rig.h"

namespace presence::rig {

namespace raster {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double glow_reach = 24;
constexpr std::uint32_t tile = 8;
// How deep inside the outline the pale core is fullest.
constexpr double core_depth = 1.4;
// How far from the centre the fill's gradient reaches its end stops.
constexpr double gradient_reach = 13;

// The plain square root: the painter's lengths are far from overflowing, and hypot's care costs
// several times as much in the per-pixel loops.
double length(double x, double y) { return std::sqrt(x * x + y * y); }

double smooth_min(double k, double a, double b)
{
    double const h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k / 4;
}

double capsule(cursor::Capsule const& s, Point q)
{
    double const ex = s.b.x - s.a.x;
    double const ey = s.b.y - s.a.y;
    double const t = std::clamp(((q.x - s.a.x) * ex + (q.y - s.a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    return length(q.x - s.a.x - t * ex, q.y - s.a.y - t * ey) - s.radius;
}

// An edge of an outline from its point to the point before it, with what the distance to it
// takes from the two points alone.
struct Edge {
    Point from;
    double to_y;
    double ex;
    double ey;
    double length2;
};

// The edges of every outline of the poses, found once: the poses are fixed tables.
std::vector<Edge> const& edges_of(cursor::Polygon const& s)
{
    static auto const all = [] {
        std::vector<std::pair<Point const*, std::vector<Edge>>> found;
        for (cursor::Pose const& pose : cursor::POSES) {
            for (cursor::Shape const& shape : pose.shapes) {
                auto const* outline = std::get_if<cursor::Polygon>(&shape);
                if (!outline || outline->points.empty()) {
                    continue;
                }
                std::vector<Edge> edges;
                std::size_t const n = outline->points.size();
                for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    Point const pi = outline->points[i];
                    Point const pj = outline->points[j];
                    double const ex = pj.x - pi.x;
                    double const ey = pj.y - pi.y;
                    edges.push_back({pi, pj.y, ex, ey, ex * ex + ey * ey});
                }
                found.emplace_back(outline->points.data(), std::move(edges));
            }
        }
        return found;
    }();
    for (auto const& [points, edges] : all) {
        if (points == s.points.data()) {
            return edges;
        }
    }
    static std::vector<Edge> const none;
    return none;
}

// The exact distance to the closed outline, its sign flipped by every edge the point's row
// crosses to its left (the winding test folded into the edge loop).
double polygon(cursor::Polygon const& s, std::vector<Edge> const& edges, Point q)
{
    if (edges.empty()) {
        return infinity - s.rounding;
    }
    double nearest = infinity;
    double sign = 1;
    for (Edge const& e : edges) {
        double const wx = q.x - e.from.x;
        double const wy = q.y - e.from.y;
        double const t = std::clamp((wx * e.ex + wy * e.ey) / e.length2, 0.0, 1.0);
        double const bx = wx - e.ex * t;
        double const by = wy - e.ey * t;
        nearest = std::min(nearest, bx * bx + by * by);
        bool const above = q.y >= e.from.y;
        bool const below = q.y < e.to_y;
        bool const left = e.ex * wy > e.ey * wx;
        if ((above && below && left) || (!above && !below && !left)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(nearest) - s.rounding;
}

using Outlines = std::array<std::vector<std::vector<Edge> const*>, looks>;

// By pose and shape: the outline's edges, none for a shape of another kind.
Outlines const& outlines()
{
    static Outlines const all = [] {
        Outlines found;
        for (std::size_t i = 0; i < looks; ++i) {
            for (cursor::Shape const& shape : cursor::POSES[i].shapes) {
                auto const* outline = std::get_if<cursor::Polygon>(&shape);
                found[i].push_back(outline ? &edges_of(*outline) : nullptr);
            }
        }
        return found;
    }();
    return all;
}

// What stays the same for every pixel of a frame, found once a frame rather than once a pixel:
// the spinner's head and sweep with the directions of its two ends, and the poses' outlines.
struct Fixed {
    explicit Fixed(Frame const& frame)
        : head(frame.spinner_head),
          sweep(frame.spinner_sweep),
          head_end{std::cos(head), std::sin(head)},
          tail_end{std::cos(head - sweep), std::sin(head - sweep)},
          outlines(raster::outlines())
    {
    }
    double head;
    double sweep;
    Point head_end;
    Point tail_end;
    Outlines const& outlines;
};

double arc(cursor::Arc const& s, Point q, Fixed const& spinner)
{
    constexpr double turn = 2 * std::numbers::pi;
    double const head = spinner.head;
    double const sweep = spinner.sweep;
    double const dx = q.x - s.centre.x;
    double const dy = q.y - s.centre.y;
    double phi = std::fmod(head - std::atan2(dy, dx), turn);
    if (phi < 0) {
        phi += turn;
    }
    if (phi >= turn) {
        phi = 0;
    }
    if (phi <= sweep) {
        // Tapering from the head to the tail.
        return std::abs(length(dx, dy) - s.radius) -
               (s.head_half_width + (s.tail_half_width - s.head_half_width) * phi / sweep);
    }
    return std::min(length(dx - s.radius * spinner.head_end.x, dy - s.radius * spinner.head_end.y) - s.head_half_width,
                    length(dx - s.radius * spinner.tail_end.x, dy - s.radius * spinner.tail_end.y) - s.tail_half_width);
}

// The pose's shapes united at a design point.
double pose(std::size_t look, Point q, Fixed const& fixed)
{
    cursor::Pose const& pose = cursor::POSES[look];
    double d = infinity;
    for (std::size_t k = 0; k < pose.shapes.size(); ++k) {
        double const ds = std::visit(
            [&](auto const& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, cursor::Capsule>) {
                    return capsule(s, q);
                } else if constexpr (std::is_same_v<S, cursor::Polygon>) {
                    return polygon(s, *fixed.outlines[look][k], q);
                } else {
                    return arc(s, q, fixed);
                }
            },
            pose.shapes[k]);
        d = pose.blend != 0 ? smooth_min(pose.blend, d, ds) : std::min(d, ds);
    }
    return d;
}

// The design-space box of a pose's shapes.
void extend(cursor::Shape const& shape, Point& low, Point& high)
{
    auto add = [&](Point p, double grow) {
        low = {std::min(low.x, p.x - grow), std::min(low.y, p.y - grow)};
        high = {std::max(high.x, p.x + grow), std::max(high.y, p.y + grow)};
    };
    std::visit(
        [&](auto const& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, cursor::Capsule>) {
                add(s.a, s.radius);
                add(s.b, s.radius);
            } else if constexpr (std::is_same_v<S, cursor::Polygon>) {
                for (Point p : s.points) {
                    add(p, s.rounding);
                }
            } else {
                add(s.centre, s.radius + std::max(s.head_half_width, s.tail_half_width));
            }
        },
        shape);
}

double distance(Frame const& f, Fixed const& fixed, double x, double y)
{
    auto const& inverse = f.inverse;
    Point const u{inverse[0] * x + inverse[1] * y + inverse[4], inverse[2] * x + inverse[3] * y + inverse[5]};
    double sum = 0;
    for (std::size_t i = 0; i < looks; ++i) {
        if (f.weights[i] > 0) {
            sum += f.weights[i] * pose(i, {u.x + f.offsets[i].x, u.y + f.offsets[i].y}, fixed);
        }
    }
    double d = (sum - f.inflation) * f.size_factor;
    for (Droplet const& drop : f.droplets) {
        if (drop.radius > 0.2) {
            d = smooth_min(drop.blend, d, length(x - drop.centre.x, y - drop.centre.y) - drop.radius);
        }
    }
    return d;
}

// How far the distance can change between a tile's corner and any of its pixels: the tile's
// diagonal in logical pixels, stretched by the largest singular value of the design map.
double lipschitz_margin(Frame const& frame, double inv)
{
    double const a = frame.inverse[0];
    double const b = frame.inverse[1];
    double const c = frame.inverse[2];
    double const d = frame.inverse[3];
    double const t = a * a + b * b + c * c + d * d;
    double const delta = a * d - b * c;
    constexpr double half_max = std::numeric_limits<double>::max() / 2;
    double root = 0;
    if (t < 1e150) {
        root = std::sqrt(std::max(t * t - 4 * delta * delta, 0.0));
    } else {
        // t² would overflow; t ≥ 2|Δ| always, so the factors are not negative.
        double const twice = 2 * std::abs(delta);
        root = std::sqrt(std::max(t - twice, 0.0)) * std::sqrt(t / 2 + twice / 2) * std::numbers::sqrt2;
    }
    double const sigma2 = t > half_max || root > half_max ? t / 2 + root / 2 : (t + root) / 2;
    return 4 * std::numbers::sqrt2 * inv * std::max(std::sqrt(sigma2) * frame.size_factor, 1.0);
}

// Paints one box of a frame: the coarse grid first, then band by band each tile as its class
// allows.
class Painter {
public:
    Painter(Frame const& frame, Box box, float scale)
        : frame_(frame),
          box_(box),
          scale_(static_cast<double>(scale)),
          inv_(1 / static_cast<double>(scale)),
          across_((box.width + tile - 1) / tile),
          down_((box.height + tile - 1) / tile),
          pixels_(std::size_t(box.width) * box.height * 4, 0),
          fixed_(frame),
          glow_inside_(glow_at(0)),
          glow_faintest_(glow_at(glow_reach))
    {
    }

    Pixels run() &&
    {
        if (box_.width == 0 || box_.height == 0) {
            return {};
        }
        sample_corners();
        double const margin = lipschitz_margin(frame_, inv_);
        for (std::uint32_t cj = 0; cj < down_; ++cj) {
            paint_band(cj, margin);
        }
        return std::move(pixels_);
    }

private:
    // Where pixel (i, j) of the box is shaded, anchor-relative.
    Point at(double i, double j) const
    {
        return {(box_.left + i + 0.5) * inv_ - frame_.anchor.x, (box_.top + j + 0.5) * inv_ - frame_.anchor.y};
    }

    // One sample more than there are tiles each way, so each tile has its four corners.
    void sample_corners()
    {
        corners_.resize(std::size_t(across_ + 1) * (down_ + 1));
        for (std::uint32_t cj = 0; cj <= down_; ++cj) {
            for (std::uint32_t ci = 0; ci <= across_; ++ci) {
                Point const p = at(8.0 * ci, 8.0 * cj);
                corners_[corner(ci, cj)] = distance(frame_, fixed_, p.x, p.y);
            }
        }
    }
    std::size_t corner(std::uint32_t ci, std::uint32_t cj) const { return std::size_t(cj) * (across_ + 1) + ci; }

    void paint_band(std::uint32_t cj, double margin)
    {
        std::uint32_t const rows = std::min(tile, box_.height - cj * tile);
        for (std::uint32_t ci = 0; ci < across_; ++ci) {
            double const d00 = corners_[corner(ci, cj)];
            double const d10 = corners_[corner(ci + 1, cj)];
            double const d01 = corners_[corner(ci, cj + 1)];
            double const d11 = corners_[corner(ci + 1, cj + 1)];
            double const m = std::min({d00, d10, d01, d11}) - margin;
            if (m > glow_reach) {
                continue;
            }
            std::uint32_t const columns = std::min(tile, box_.width - ci * tile);
            bool const glow_only = m > 1;
            // Deep inside, every pixel of the tile shades alike whatever its exact distance: fully
            // covered, no glow, the core at its fullest.
            double const deepest = std::max({d00, d10, d01, d11}) + margin;
            if (deepest <= -core_depth && 0.5 - deepest * scale_ / 1.25 >= 1) {
                for (std::uint32_t r = 0; r < rows; ++r) {
                    std::uint32_t const j = cj * tile + r;
                    for (std::uint32_t k = 0; k < columns; ++k) {
                        std::uint32_t const i = ci * tile + k;
                        shade(std::size_t(j) * box_.width + i, at(i, j), deepest, 1, 0);
                    }
                }
                continue;
            }
            for (std::uint32_t r = 0; r < rows; ++r) {
                std::uint32_t const j = cj * tile + r;
                double const left = d00 + (d01 - d00) * r / 8;
                double const right = d10 + (d11 - d10) * r / 8;
                if (glow_only) {
                    glow_row(j, ci * tile, columns, left, right);
                    continue;
                }
                for (std::uint32_t k = 0; k < columns; ++k) {
                    std::uint32_t const i = ci * tile + k;
                    Point const p = at(i, j);
                    double const d = distance(frame_, fixed_, p.x, p.y);
                    // A pixel wholly inside shows no glow.
                    double const alpha = std::clamp(0.5 - d * scale_ / 1.25, 0.0, 1.0);
                    double const glow = alpha >= 1 ? 0 : d <= 0 ? glow_inside_ : d >= glow_reach ? glow_faintest_ : glow_at(d);
                    shade(std::size_t(j) * box_.width + i, p, d, alpha, glow);
                }
            }
        }
    }

    // One row of a tile that shows only glow (every distance in it is above 1). Its distance changes
    // linearly along the row, so each falloff is a geometric series: two exponentials a row and two
    // for its ratios, instead of two a pixel. Past the glow's reach it stays at its faintest.
    void glow_row(std::uint32_t j, std::uint32_t first, std::uint32_t columns, double left, double right)
    {
        double const step = (right - left) / 8;
        double near = std::exp(-left / 2.2);
        double far = std::exp(-left / 6.5);
        double const near_ratio = std::exp(-step / 2.2);
        double const far_ratio = std::exp(-step / 6.5);
        Frame const& f = frame_;
        for (std::uint32_t k = 0; k < columns; ++k) {
            std::uint32_t const i = first + k;
            double const d = left + (right - left) * k / 8;
            double const glow = d < glow_reach ? (0.7 * near + 0.16 * far) * f.glow_level * f.blink : glow_faintest_;
            shade(std::size_t(j) * box_.width + i, at(i, j), d, 0, glow);
            near *= near_ratio;
            far *= far_ratio;
        }
    }

    // Two falloffs, a bright near one and a faint far one, out to the glow's reach.
    double glow_at(double d) const
    {
        double const dg = std::clamp(d, 0.0, glow_reach);
        return (0.7 * std::exp(-dg / 2.2) + 0.16 * std::exp(-dg / 6.5)) * frame_.glow_level * frame_.blink;
    }

    void shade(std::size_t pixel, Point p, double d, double alpha, double glow)
    {
        Frame const& f = frame_;
        double const along_gradient = (p.x - f.centre.x) * f.gradient_direction.x + (p.y - f.centre.y) * f.gradient_direction.y;
        // Past its reach either way the gradient stands at its end stop, which the division would
        // only confirm; most of the glow lies there.
        double const g = along_gradient >= gradient_reach    ? 1.0
                         : along_gradient <= -gradient_reach ? -1.0
                                                             : std::clamp(along_gradient / gradient_reach, -1.0, 1.0);
        color::Rgb const& mid = f.stops[1];
        color::Rgb const& end = g < 0 ? f.stops[0] : f.stops[2];
        double const along = g < 0 ? -g : g;
        color::Rgb const fill{mid.r + (end.r - mid.r) * along, mid.g + (end.g - mid.g) * along,
                              mid.b + (end.b - mid.b) * along};

        // `alpha` is the body's coverage: a ramp 1.25 device pixels wide centred on the outline.
        double a = glow;
        color::Rgb colour = fill;
        if (alpha > 0) {
            double const t = std::clamp(-d / core_depth, 0.0, 1.0);
            double const shade = 0.35 + 0.45 * t * t * (3 - 2 * t);
            color::Rgb const inner{fill.r + shade * (f.core.r - fill.r), fill.g + shade * (f.core.g - fill.g),
                                   fill.b + shade * (f.core.b - fill.b)};
            a = f.blink * alpha + (1 - alpha) * glow;
            double const body = a > 0 ? f.blink * alpha / a : 0;
            colour = {fill.r + body * (inner.r - fill.r), fill.g + body * (inner.g - fill.g),
                      fill.b + body * (inner.b - fill.b)};
        }
        std::uint8_t* out = pixels_.data() + pixel * 4;
        out[0] = byte_of(colour.b);
        out[1] = byte_of(colour.g);
        out[2] = byte_of(colour.r);
        out[3] = byte_of(255 * a);
    }

    Frame const& frame_;
    Box box_;
    double scale_;
    double inv_;
    std::uint32_t across_;
    std::uint32_t down_;
    std::vector<double> corners_;
    Pixels pixels_;
    Fixed fixed_;
    // The glow is the same all over the inside, and all beyond its reach.
    double glow_inside_;
    double glow_faintest_;
};

}  // namespace raster

double Frame::distance(double x, double y) const { return raster::distance(*this, raster::Fixed(*this), x, y); }

std::optional<Box> Frame::covered(float scale, std::uint32_t width, std::uint32_t height) const
{
    Point low{raster::infinity, raster::infinity};
    Point high{-raster::infinity, -raster::infinity};
    auto add = [&](Point p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    };
    for (std::size_t i = 0; i < looks; ++i) {
        if (!(weights[i] > 0)) {
            continue;
        }
        Point shape_low{raster::infinity, raster::infinity};
        Point shape_high{-raster::infinity, -raster::infinity};
        for (cursor::Shape const& shape : cursor::POSES[i].shapes) {
            raster::extend(shape, shape_low, shape_high);
        }
        for (Point corner : {shape_low, Point{shape_high.x, shape_low.y}, Point{shape_low.x, shape_high.y}, shape_high}) {
            Point const q{corner.x - offsets[i].x, corner.y - offsets[i].y};
            add({forward[0] * q.x + forward[1] * q.y + forward[4], forward[2] * q.x + forward[3] * q.y + forward[5]});
        }
    }
    for (Droplet const& drop : droplets) {
        if (drop.radius > 0.2) {
            add({drop.centre.x - drop.radius, drop.centre.y - drop.radius});
            add({drop.centre.x + drop.radius, drop.centre.y + drop.radius});
        }
    }

    double const e = inflation + raster::glow_reach + 2;
    double const s = static_cast<double>(scale);
    double const left = std::max(std::floor((low.x + anchor.x - e) * s), 0.0);
    double const top = std::max(std::floor((low.y + anchor.y - e) * s), 0.0);
    double const right = std::min(std::ceil((high.x + anchor.x + e) * s), static_cast<double>(width));
    double const bottom = std::min(std::ceil((high.y + anchor.y + e) * s), static_cast<double>(height));
    // The comparisons also turn away a frame that is not a number anywhere.
    if (!(right > left) || !(bottom > top)) {
        return std::nullopt;
    }
    return Box{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
               static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top)};
}

Pixels Frame::paint(Box box, float scale) const { return raster::Painter(*this, box, scale).run(); }

}  // namespace presence::rig
