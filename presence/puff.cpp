// The puffs and sparks of the figure's pop, each along its eased keys.

#include "presence/puff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace presence::puff {

namespace burst {

// Builds a burst once from a seed, then samples it at any moment without changing it. The Puff
// constructor draws random numbers and writes each piece's keys and timing; cloud runs every piece
// through along, which finds the current pair of keys and blends them by eased. Each draw advances
// the generator, so the order of draws in the constructor decides what a seed looks like.
constexpr double turn = 2 * std::numbers::pi;

// A 64-bit xorshift: the seed's lowest bit is set so that no seed gives the stuck state zero.
class Draws {
public:
    // Seeds that differ only in the lowest bit give the same burst: 6 and 7 both start from 7.
    explicit Draws(std::uint64_t seed) : state_(seed | 1) {}

    // A number in [0, 1) from the top 53 bits.
    double unit()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // 53 bits fit a double exactly, so the largest result stays just below 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_;
};

// The easing's y at x = s, x solved by 32 halvings of the curve's parameter; y at the last
// midpoint.
double eased(Ease const& ease, double s)
{
    auto cubic = [](double u, double c1, double c2) {
        return 3 * c1 * u * (1 - u) * (1 - u) + 3 * c2 * u * u * (1 - u) + u * u * u;
    };
    double lo = 0;
    double hi = 1;
    double m = 0.5;
    for (int i = 0; i < 32; ++i) {
        m = (lo + hi) / 2;
        // Halving works only while x rises with the parameter, which holds for control points with
        // x1 and x2 within 0..1.
        if (s <= cubic(m, ease.x1, ease.x2)) {
            hi = m;
        } else {
            lo = m;
        }
    }
    // May pass 1 when y2 is above 1, which is how a puff overshoots its key before settling.
    return cubic(m, ease.y1, ease.y2);
}

Key key(Ease ease, double x, double y, double at, double level) { return {ease, x, y, at, level}; }

}  // namespace burst

Sample along(double start, double duration, double now, std::vector<Key> const& keys)
{
    // A track without length has ended once it starts.
    double const u = duration > 0 ? std::clamp((now - start) / duration, 0.0, 1.0) : (now >= start ? 1.0 : 0.0);
    if (keys.empty()) {
        return {};
    }
    Sample result{keys.back().offset_x, keys.back().offset_y, keys.back().level};
    // Ends exactly on the last key, free of rounding from the easing; a `u` that is not a number
    // lands here too.
    if (!(u < 1)) {
        return result;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        Key const& a = keys[i];
        Key const& b = keys[i + 1];
        // Takes the first pair whose end is not yet past. With keys at 0, 0.3, 0.62 and 1, u =
        // 0.46 falls in the second pair, at s = 0.16 / 0.32 = 0.5.
        if (!(u <= b.at)) {
            continue;
        }
        // Two keys at the same time make a jump: e stays 1 and nothing is divided by zero.
        double const span = b.at - a.at;
        double e = 1;
        if (span > 0) {
            double const s = (u - a.at) / span;
            e = s <= 0 ? 0 : s >= 1 ? 1 : burst::eased(a.ease, s);
        }
        return {a.offset_x + e * (b.offset_x - a.offset_x), a.offset_y + e * (b.offset_y - a.offset_y),
                a.level + e * (b.level - a.level)};
    }
    return result;
}

Puff::Puff(std::uint64_t seed, float size)
{
    double const z = static_cast<double>(size);
    burst::Draws draws(seed);
    // One random turn for the whole ring of puffs.
    double const base = burst::turn * draws.unit();
    pieces.reserve(13);

    for (int i = 0; i < 7; ++i) {
        double const r1 = draws.unit();
        double const r2 = draws.unit();
        // The jitter is at most 0.25 radians either way against a spacing of about 0.9, so
        // neighbouring puffs keep their order around the ring.
        double const angle = base + burst::turn * i / 7 + (r2 - 0.5) * 0.5;
        double const ux = std::cos(angle);
        double const uy = std::sin(angle);
        // Each key's easing shapes the stretch that follows it, so the last one is never used.
        // Offsets grow with the size (10, 55, 72 and 92 pixels outward for size 100), and the
        // negative y terms lift the puff, as y points down.
        pieces.push_back({{
                              burst::key({0.2, 0.9, 0.3, 1.25}, 0.1 * z * ux, 0.1 * z * uy, 0, 0.2),
                              burst::key({0.4, 0, 0.6, 1}, 0.55 * z * ux, 0.55 * z * uy, 0.3, 1.0),
                              burst::key({0.55, 0, 0.9, 0.55}, 0.72 * z * ux, 0.72 * z * uy - 0.12 * z, 0.62, 0.86),
                              burst::key({0, 0, 1, 1}, 0.92 * z * ux, 0.92 * z * uy - 0.3 * z, 1.0, 0),
                          },
                          0,
                          0.64,
                          (0.3 + 0.08 * r1) * z});
    }

    // Added after the ring, so its body is painted over the seven puffs. Its final rise of 4 is in
    // logical pixels and does not scale with the size.
    pieces.push_back({{
                          burst::key({0.2, 0.9, 0.3, 1.2}, 0, 0, 0, 0.3),
                          burst::key({0.5, 0, 0.75, 0}, 0, 0, 0.3, 1.0),
                          burst::key({0, 0, 1, 1}, 0, -4, 1.0, 0),
                      },
                      0,
                      0.448,
                      0.5 * z});

    // Until a spark's start at 0.06 seconds along holds its first key, so it already stands at 0.4
    // of the size with full level. It ends at 0.54, before the ring does at 0.64.
    for (int j = 0; j < 5; ++j) {
        double const r1 = draws.unit();
        double const r2 = draws.unit();
        double const angle = burst::turn * r2;
        double const ux = std::cos(angle);
        double const uy = std::sin(angle);
        pieces.push_back({{
                              burst::key({0.15, 0.7, 0.4, 1.0}, 0.4 * z * ux, 0.4 * z * uy, 0, 1.0),
                              burst::key({0, 0, 1, 1}, 1.3 * z * ux, 1.3 * z * uy - 0.15 * z, 1.0, 0),
                          },
                          0.06,
                          0.48,
                          (0.07 + 0.05 * r1) * z});
    }
}

cloud::Cloud Puff::cloud(float x, float y, std::chrono::nanoseconds elapsed) const
{
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    // Whole seconds and the remainder are converted apart, which keeps the fraction precise for
    // long times: 1.5 s becomes 1 + 0.5.
    double const t = static_cast<double>(seconds.count()) + static_cast<double>((elapsed - seconds).count()) / 1e9;
    cloud::Cloud cloud;
    for (Piece const& piece : pieces) {
        Sample const at = along(piece.start, piece.duration, t, piece.keys);
        // Ended pieces rest at level 0 and drop out, so after 0.64 seconds the cloud has no
        // circles and covers no box.
        if (at.level > 0) {
            cloud.circles.push_back({{static_cast<double>(x) + at.x, static_cast<double>(y) + at.y}, piece.radius, at.level});
        }
    }
    return cloud;
}

}  // namespace presence::puff
