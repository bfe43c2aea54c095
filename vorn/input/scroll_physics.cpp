// Touch scrolling: the finger's velocity and the fling's spline.

#include "vorn/input/scroll_physics.h"

#include <cmath>

namespace vorn::gestures {

namespace {

// Estimates a finger's velocity from its recent samples, works out how long and how far a fling at
// a given speed runs, and holds scroll deltas to one axis. The fling methods keep no state between
// calls: fling_distance takes its limit from fling_duration and, for the spline model, scales
// total_distance by a table built on first use. OngoingScroll does carry its axis and last event
// time from call to call, so events must reach it in the order they happen.
double seconds_between(Instant earlier, Instant later)
{
    return std::chrono::duration<double>(later - earlier).count();
}

Duration from_seconds(double seconds)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// ---- velocity ------------------------------------------------------------------------------

void VelocityTracker::push(Instant time, Point<Pixels> position)
{
    // Dropping the oldest sample first keeps the deque at 20 entries and in arrival order, which
    // the backward walk in velocity relies on.
    if (samples_.size() == capacity) {
        samples_.pop_front();
    }
    samples_.push_back({time, position});
}

std::optional<Instant> VelocityTracker::newest_time() const
{
    return samples_.empty() ? std::nullopt : std::optional(samples_.back().time);
}

Point<Pixels> VelocityTracker::velocity() const
{
    if (samples_.empty()) {
        return {};
    }
    Instant const newest = samples_.back().time;
    struct Fit {
        double t, x, y;
    };
    std::vector<Fit> kept;
    Instant next_newer = newest;
    // Walks back from the newest sample and stops at the first that is over 100 ms old or over 40
    // ms before its successor, so movement before a pause does not count. With samples at 0, 10,
    // 60 and 70 ms, those at 70 and 60 are kept and the 50 ms gap ends the walk. The newest has
    // age and gap zero, so `kept` is never empty.
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
        double const age = seconds_between(it->time, newest);
        if (age > 0.1 || seconds_between(it->time, next_newer) > 0.04) {
            break;
        }
        // Times are stored as negative seconds before the newest sample, which puts the newest at
        // t = 0, where the fit's slope is read.
        kept.push_back({-age, double(it->position.x.value), double(it->position.y.value)});
        next_newer = it->time;
    }

    auto two_point = [&]() -> Point<Pixels> {
        Fit const& newest_fit = kept.front();
        Fit const& oldest_fit = kept.back();
        double const span = -oldest_fit.t;
        // A lone sample, or samples that share one time, would divide by zero; they give zero
        // velocity instead.
        if (!(span > 2.220446049250313e-16) || kept.size() < 2) {
            return {};
        }
        return {Pixels(float((newest_fit.x - oldest_fit.x) / span)), Pixels(float((newest_fit.y - oldest_fit.y) / span))};
    };
    if (kept.size() <= 2) {
        return two_point();
    }

    // Least squares of a + b t + c t^2; the velocity at t = 0 is b.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, sx = 0, stx = 0, st2x = 0, sy = 0, sty = 0, st2y = 0;
    for (auto const& f : kept) {
        double const t2 = f.t * f.t;
        s0 += 1, s1 += f.t, s2 += t2, s3 += t2 * f.t, s4 += t2 * t2;
        sx += f.x, stx += f.t * f.x, st2x += t2 * f.x;
        sy += f.y, sty += f.t * f.y, st2y += t2 * f.y;
    }
    double const det = s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
    // Samples close together in time make the system nearly singular. Three samples 10 ms apart
    // give a determinant of about 4e-12 and are fitted; 5 ms apart they give about 6e-14 and fall
    // back to the slope between the oldest and newest.
    if (std::fabs(det) < 1e-12) {
        return two_point();
    }
    // Cramer's rule for b: the determinant with the middle column replaced by the right-hand side.
    auto slope = [&](double r0, double r1, double r2) {
        double const det_b = s0 * (r1 * s4 - s3 * r2) - r0 * (s1 * s4 - s3 * s2) + s2 * (s1 * r2 - r1 * s2);
        return det_b / det;
    };
    return {Pixels(float(slope(sx, stx, st2x))), Pixels(float(slope(sy, sty, st2y)))};
}

// ---- fling physics -------------------------------------------------------------------------

namespace {

constexpr double spline_inflexion_exponent = 1.3582018154259448;
constexpr double spline_distance_exponent = 1.736267606656372;

// The spline formulas divide by this, so friction and pixel_density must both be positive in that
// model; their defaults of 0 serve only the exponential one.
double spline_coefficient(ScrollPhysics const& physics)
{
    return double(physics.friction) * double(physics.pixel_density) * 386.0878105 * 0.84;
}

}  // namespace

Duration ScrollPhysics::fling_duration(float speed) const
{
    if (model == Model::Exponential) {
        if (speed <= 10.0f) {
            return Duration::zero();
        }
        // Solves speed * rate^ms = 10 for ms, the fling ending when it slows to 10 px/s. At 1000
        // px/s and rate 0.998 that is ln(0.01) / ln(0.998), about 2300 ms. The rate must lie
        // between 0 and 1 for the result to be positive.
        return from_seconds(std::log(10.0 / double(speed)) / std::log(double(rate)) / 1000.0);
    }
    if (speed <= 0.0f) {
        return Duration::zero();
    }
    double const l = std::log(0.35 * double(speed) / spline_coefficient(*this));
    return from_seconds(std::exp(l / spline_inflexion_exponent));
}

float ScrollPhysics::total_distance(float speed) const
{
    if (model == Model::Exponential) {
        // The exponential branch of fling_distance does not call back here, so the two methods do
        // not recurse; for the spline model the call goes the other way.
        return fling_distance(fling_duration(speed), speed);
    }
    if (speed <= 0.0f) {
        return 0.0f;
    }
    double const k = spline_coefficient(*this);
    double const l = std::log(0.35 * double(speed) / k);
    return float(k * std::exp(spline_distance_exponent * l));
}

float ScrollPhysics::fling_distance(Duration time_limit, float speed) const
{
    Duration const duration = fling_duration(speed);
    if (duration == Duration::zero()) {
        return 0.0f;
    }
    Duration const t = std::min(time_limit, duration);
    if (model == Model::Exponential) {
        double const ms = std::chrono::duration<double, std::milli>(t).count();
        double const r = double(rate);
        // The integral of the decaying speed from 0 to `ms`; dividing by 1000 turns px/s into
        // px/ms. At 1000 px/s and rate 0.998, the full 2300 ms cover about 494 px.
        return float(double(speed) / 1000.0 * (std::pow(r, ms) - 1.0) / std::log(r));
    }
    double const fraction = std::chrono::duration<double>(t).count() / std::chrono::duration<double>(duration).count();
    float const total = total_distance(speed);
    // At the end of the fling the total is returned as it is, so the final position equals
    // total_distance without interpolation rounding.
    if (fraction >= 1.0 - std::ldexp(1.0, -25)) {
        return total;
    }
    auto const& table = friction_spline::spline_position();
    // Interpolates between two hundredths: a fraction of 0.256 gives i = 25 and a position 60% of
    // the way from entry 25 to entry 26. The cap at 99 keeps `i + 1` inside the 101 entries.
    std::size_t const i = std::min<std::size_t>(std::size_t(std::floor(fraction * 100.0)), 99);
    double const t0 = double(i) / 100.0;
    double const t1 = double(i + 1) / 100.0;
    double const position = table[i] + (fraction - t0) / (t1 - t0) * (table[i + 1] - table[i]);
    return float(position * total);
}

std::array<float, 101> const& friction_spline::spline_position()
{
    static std::array<float, 101> const table = [] {
        std::array<float, 101> entries{};
        float x_lo = 0.0f;
        // For each time `alpha`, bisects for the curve parameter x whose time value matches it,
        // then stores the distance value at that x. The time value rises with x, so `x_lo` can
        // carry over from one entry to the next as a lower bound.
        for (int i = 0; i < 100; ++i) {
            float const alpha = float(i) / 100.0f;
            float x_hi = 1.0f;
            float x = 0;
            float c = 0;
            while (true) {
                x = x_lo + (x_hi - x_lo) / 2.0f;
                c = 3.0f * x * (1.0f - x);
                float const tx = c * ((1.0f - x) * 0.175f + x * 0.35f) + x * x * x;
                if (std::fabs(tx - alpha) < 1e-5f) {
                    break;
                }
                if (tx > alpha) {
                    x_hi = x;
                } else {
                    x_lo = x;
                }
            }
            entries[std::size_t(i)] = c * ((1.0f - x) * 0.5f + x) + x * x * x;
        }
        entries[100] = 1.0f;
        return entries;
    }();
    return table;
}

// ---- axis lock -----------------------------------------------------------------------------

void OngoingScroll::filter(Point<Pixels>& delta, TouchPhase phase, Instant now)
{
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        last_event_.reset();
        axis_.reset();
        return;
    }
    // A zero delta shows no direction, so it never picks an axis. Outside Started it still
    // refreshes the time, which keeps the gesture from counting as paused.
    if (delta.x.is_zero() && delta.y.is_zero()) {
        if (phase == TouchPhase::Started) {
            last_event_.reset();
            axis_.reset();
        } else {
            last_event_ = now;
        }
        return;
    }
    float const dx = std::fabs(delta.x.value);
    float const dy = std::fabs(delta.y.value);
    auto zero_across = [&] {
        if (axis_ == Axis::Horizontal) {
            delta.y = Pixels(0);
        } else if (axis_ == Axis::Vertical) {
            delta.x = Pixels(0);
        }
    };
    bool const new_gesture =
        phase == TouchPhase::Started || !last_event_ || now - *last_event_ >= std::chrono::milliseconds(28);
    if (new_gesture) {
        // Equal movement on both axes locks to vertical.
        axis_ = dx > dy ? Axis::Horizontal : Axis::Vertical;
        zero_across();
    } else if (std::max(dx, dy) < 6.0f || !axis_) {
        zero_across();
    } else {
        float const locked = *axis_ == Axis::Horizontal ? dx : dy;
        float const across = *axis_ == Axis::Horizontal ? dy : dx;
        // Locked to horizontal, a delta of (5, 10) passes 1.9 * 5 = 9.5 and drops the lock, while
        // (5, 9) only loses its y. After the drop, deltas pass unchanged on both axes until a new
        // gesture picks an axis again.
        if (across >= 1.9f * locked) {
            axis_.reset();
        } else {
            zero_across();
        }
    }
    last_event_ = now;
}

}  // namespace vorn::gestures
