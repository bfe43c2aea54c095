// Flattening, measuring and dashing of outlines.

#include <algorithm>
#include <cmath>

#include "vorn/scene/path_builder.h"

namespace vorn {

namespace {

using P = Point<float>;

P lerp(P a, P b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float length(P v) { return std::hypot(v.x, v.y); }

// Segments so that uniform steps stay within `tolerance`: a curve with second derivative bounded
// by D deviates from its chords by at most D / (8 n^2).
int segments_for(float second_derivative_bound, float tolerance)
{
    // Written as a negated comparison so that NaN also lands here. A bound of 0 means evenly
    // spaced control points, a straight line that one segment draws exactly.
    if (!(second_derivative_bound > 0.0f) || !std::isfinite(second_derivative_bound)) {
        return 1;
    }
    // The deviation formula solved for n. A bound of 400 at tolerance 0.1 gives sqrt(400 / 0.8) =
    // 22.4, so 23 segments; at 0.01 it gives 71.
    float n = std::ceil(std::sqrt(second_derivative_bound / (8.0f * tolerance)));
    // The upper limit bounds the points one curve can add; a curve that reaches it may stray
    // further than `tolerance`.
    return std::clamp(static_cast<int>(n), 1, 1024);
}

// Appends the curve's points except p0, which the caller already has in `out`. The points come by
// value because p0 is read from `out` itself, and a push_back may reallocate that storage.
void flatten_quadratic(P p0, P p1, P p2, float tolerance, std::vector<P>& out)
{
    // The second derivative of a quadratic is constant, 2 * (p0 - 2 * p1 + p2), so this is its
    // exact size. For (0,0), (50,100), (100,0) it is 2 * 200 = 400.
    float d = 2.0f * length((p0 - p1) + (p2 - p1));
    int n = segments_for(d, tolerance);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        out.push_back(lerp(lerp(p0, p1, t), lerp(p1, p2, t), t));
    }
}

void flatten_cubic(P p0, P p1, P p2, P p3, float tolerance, std::vector<P>& out)
{
    // A cubic's second derivative runs linearly from one of these two vectors to the other, so its
    // length never exceeds the longer one.
    float d = 6.0f * std::max(length((p0 - p1) + (p2 - p1)), length((p1 - p2) + (p3 - p2)));
    int n = segments_for(d, tolerance);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        P a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        P ab = lerp(a, b, t), bc = lerp(b, c, t);
        out.push_back(lerp(ab, bc, t));
    }
}

}  // namespace

// `pi` walks the points in step with the verbs: one for Begin and Line, two for Quadratic, three
// for Cubic, none for Close and End. Each drawing verb needs an open sub-path, as PathBuilder
// records them, because curves read the last point of `current`.
std::vector<Polyline> flatten(Outline const& outline, float tolerance)
{
    std::vector<Polyline> result;
    Polyline current;
    std::size_t pi = 0;
    auto finish = [&](bool closed) {
        // Nothing is emitted when no points are pending, so finishing again after a Close or an
        // End is harmless.
        if (!current.points.empty()) {
            current.closed = closed;
            result.push_back(std::move(current));
        }
        // The move leaves `current` unspecified, so it is reset, which also clears `closed`.
        current = Polyline{};
    };
    for (auto verb : outline.verbs) {
        switch (verb) {
        case Outline::Verb::Begin:
            finish(false);
            current.points.push_back(outline.points[pi++]);
            break;
        case Outline::Verb::Line: current.points.push_back(outline.points[pi++]); break;
        case Outline::Verb::Quadratic:
            flatten_quadratic(current.points.back(), outline.points[pi], outline.points[pi + 1], tolerance,
                              current.points);
            pi += 2;
            break;
        case Outline::Verb::Cubic:
            flatten_cubic(current.points.back(), outline.points[pi], outline.points[pi + 1], outline.points[pi + 2],
                          tolerance, current.points);
            pi += 3;
            break;
        case Outline::Verb::Close: finish(true); break;
        case Outline::Verb::End: finish(false); break;
        }
    }
    // Keeps a last sub-path whose verbs stop without Close or End.
    finish(false);
    return result;
}

namespace {

// The segments of a polyline in walking order (a closed one ends with its closing segment).
template <typename F>
void for_each_segment(Polyline const& line, F&& f)
{
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        f(line.points[i - 1], line.points[i]);
    }
    // A closed line of two points is walked there and back, so its length counts twice. A single
    // point has no segments.
    if (line.closed && line.points.size() > 1) {
        f(line.points.back(), line.points.front());
    }
}

}  // namespace

double measure(std::vector<Polyline> const& polylines)
{
    double total = 0.0;
    for (auto const& line : polylines) {
        for_each_segment(line, [&](P a, P b) { total += std::hypot(double(b.x - a.x), double(b.y - a.y)); });
    }
    return total;
}

namespace {

// Appends the part of the outline between distances `from` and `to` as open polylines: one per
// sub-path the range touches.
void extract(std::vector<Polyline> const& polylines, double from, double to, std::vector<Polyline>& out)
{
    // Distance runs on across sub-paths without restarting, matching the total that measure()
    // gives, so a range can end one sub-path and go on in the next.
    double walked = 0.0;
    for (auto const& line : polylines) {
        Polyline piece;
        for_each_segment(line, [&](P a, P b) {
            double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
            double s0 = walked;
            double s1 = walked + len;
            walked = s1;
            // The length test also guards the divisions below. `walked` has already moved on, so
            // skipping a segment does not shift the ones after it.
            if (len <= 0.0 || s1 <= from || s0 >= to) {
                return;
            }
            float t0 = static_cast<float>(std::max(0.0, (from - s0) / len));
            float t1 = static_cast<float>(std::min(1.0, (to - s0) / len));
            // Only the first touched segment adds its entry point; later ones continue from the
            // previous end. Over (0,0), (10,0), (10,10), the range 3 to 12 gives (3,0), (10,0),
            // (10,2).
            if (piece.points.empty()) {
                piece.points.push_back(lerp(a, b, t0));
            }
            piece.points.push_back(lerp(a, b, t1));
        });
        if (piece.points.size() > 1) {
            out.push_back(std::move(piece));
        }
    }
}

}  // namespace

util::Result<std::optional<std::vector<Polyline>>> dash(std::vector<Polyline> const& polylines,
                                                        std::vector<float> const& pattern)
{
    double sum = 0.0;
    for (float d : pattern) {
        sum += d;
    }
    // Tested on the sum, so zero entries are accepted as long as another entry makes the pattern
    // advance.
    if (pattern.empty() || !(sum > 0.0) || !std::isfinite(sum)) {
        return std::nullopt;
    }
    std::vector<Polyline> dashes;
    double total = measure(polylines);
    if (!(total > 0.0)) {
        // An empty list, unlike nullopt, tells build() to draw nothing: an outline without length
        // has no dashes.
        return dashes;
    }
    // Each repetition of the pattern advances by `sum`; a pattern far finer than the outline would
    // produce more dashes than a path can hold.
    if (total / sum * static_cast<double>(pattern.size()) > 1e6) {
        // The limit counts pattern entries rather than repetitions: a length of 10000 with {0.004,
        // 0.004} is 1.25 million repetitions, or 2.5 million entries, and fails.
        return util::fail(fmt::format("dash pattern too fine: {} repetitions over a length of {}", total / sum, total));
    }
    double distance = 0.0;
    // `i` counts entries over the whole outline and is not reset with the pattern, so an odd-sized
    // pattern swaps drawn and skipped on each repetition. {3, 1, 2} draws 0 to 3 and 4 to 6, then
    // skips 6 to 9 and draws 9 to 10.
    for (std::size_t i = 0; distance < total; ++i) {
        double start = distance;
        // Cutting the last entry at `total` makes `distance` equal it exactly, which ends the
        // loop.
        distance = std::min(start + pattern[i % pattern.size()], total);
        if (i % 2 == 0) {
            double a = std::clamp(start, 0.0, total);
            double b = std::clamp(distance, 0.0, total);
            // A zero-length entry draws nothing but still takes its turn in the alternation.
            if (a < b) {
                extract(polylines, a, b, dashes);
            }
        }
    }
    return dashes;
}

}  // namespace vorn
